#include "display/MatrixStack.h"

#include "core/Assert.h"

MatrixStack::MatrixStack() : stack(1) {}

void MatrixStack::Push()
{
    stack.push_back(stack.back());
    // No scene is nested this deep: somebody has forgotten to pop.
    ASSERT(stack.size() < 100);
}

void MatrixStack::Pop()
{
    stack.pop_back();
    ASSERT(stack.size() > 0);
}

void MatrixStack::Mult(const CoreMatrix& m)
{
    MatrixMultiply(stack.back(), m, stack.back());
}

void MatrixStack::MultLocal(const CoreMatrix& m)
{
    MatrixMultiply(stack.back(), stack.back(), m);
}
