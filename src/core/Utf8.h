#pragma once

#include "core/CStdStr.h"

// UTF-8 and 16-bit text. A wide string holds one code point to a unit; there are no surrogate pairs.
// Decoding never fails: it always moves on, and a bad sequence becomes REPLACEMENT_CHARACTER.

constexpr char16_t REPLACEMENT_CHARACTER = 0xFFFD;

// 1 for a byte that cannot begin a sequence.
int Utf8SequenceLength(char cLead);
bool IsUtf8TrailByte(char c);

// Decodes the sequence at iPosition and moves past it. False for a bad sequence, and at the end of the text.
bool DecodeUtf8Char(std::string_view s, size_t& iPosition, char16_t& codepoint);

// The first code point of the text.
char16_t Utf8ToCodepoint(std::string_view s);
bool IsValidUtf8(std::string_view s);
std::u16string Utf8ToWide(std::string_view s);
void RepairUtf8(std::string& s);
// Removes the mark that some editors put in front of UTF-8 text.
void StripByteOrderMark(std::string& s);

void AppendUtf8(char16_t codepoint, std::string& s);
CStdStr CodepointToUtf8(char16_t codepoint);
CStdStr WideToUtf8(std::u16string_view s);

// Replaces "&#65;" and "&x41;" by the character that they name.
void ReplaceCharacterReferences(std::string& s);

// "U+0041 ('A')", for messages.
CStdStr DescribeCodepoint(char16_t codepoint);
