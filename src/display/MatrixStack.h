#pragma once

#include "core/CoreMath.h"

#include <vector>

// A stack of transforms that starts with the identity and is never empty.
class MatrixStack
{
public:
    MatrixStack();

    void Push();
    void Pop();

    const CoreMatrix& GetTop() const { return stack.back(); }
    void SetTop(const CoreMatrix& m) { stack.back() = m; }
    // Makes m act after the present transform.
    void Mult(const CoreMatrix& m);
    // Makes m act before the present transform, in the object's own frame.
    void MultLocal(const CoreMatrix& m);

private:
    std::vector<CoreMatrix> stack;
};
