#pragma once

#include "base/ptr.h"
#include "base/ref.h"

#include <utility>

namespace quorvik::engine {

/// A node of a parsed expression: an operand, or an operator with its operands.
template <class TokenT>
class ExpressionNode
{
public:
    ExpressionNode() = default;
    explicit ExpressionNode(TokenT token, Ref<ExpressionNode> left = {}, Ref<ExpressionNode> right = {})
        : _token(std::move(token)), _left(std::move(left)), _right(std::move(right))
    {
    }

    const TokenT& Token() const { return _token; }
    Ptr<ExpressionNode> Left() const { return _left; }
    Ptr<ExpressionNode> Right() const { return _right; }

    /// A deep copy; the arguments are those of the token's Clone.
    template <class... Context>
    Ref<ExpressionNode> Clone(Context&... context) const
    {
        auto copy = MakeRef<ExpressionNode>(_token.Clone(context...));
        if (_left)
            copy->_left = _left->Clone(context...);
        if (_right)
            copy->_right = _right->Clone(context...);
        return copy;
    }

private:
    TokenT _token;
    Ref<ExpressionNode> _left;
    Ref<ExpressionNode> _right;
};

} // namespace quorvik::engine
