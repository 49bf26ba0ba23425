#pragma once

#include <cstdint>

enum PromptType : uint8_t
{
    PROMPT_OK,
    PROMPT_YES_NO
};

enum PromptAnswer : uint8_t
{
    ANSWER_NO, // also the one answer of PROMPT_OK
    ANSWER_YES
};
