#pragma once

#include "app/bulk/engine/model_access.h"
#include "app/bulk/engine/node_list.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace quorvik::app {

class DataStructure;
class StateMode;

/// Why a cell refused a value. The numbers are stable.
enum class MessageKey
{
    DefaultError = 0,
    EmptyError = 1,
    ConvertError = 2,
    NoReferencedData = 3,
    ColorFormatError = 4,
    FormatError = 5,
    KeyNotFound = 6,
    TypeNotFound = 7,
    ThereIsNoData = 8,
    IsUsedWord = 9,
    IsReadOnlyError = 10,
};

/// The text id of each message key.
const char* MessageDic(MessageKey key);

/// One cell of a bulk-settings grid, bound to one member of one object of the project copy. A cell never raises a
/// failure to the grid: a read that fails gives nothing, a write that fails marks the cell with its first message.
class ColumnBase
{
public:
    virtual ~ColumnBase() = default;
    ColumnBase(const ColumnBase&) = delete;
    ColumnBase& operator=(const ColumnBase&) = delete;

    /// The member's value; while the cell is in error, the entry that was refused.
    models::MemberValue Value();
    /// Checks, converts and writes an entry (a text, or a value of the member's type) into the project copy.
    void SetValue(const models::MemberValue& value);
    /// The text of Value, as the grid shows it and the clipboard carries it.
    std::string ValueText();
    /// The text of a value of this cell (an enumerator by its name).
    std::string TextOf(const models::MemberValue& value) const;

    /// Puts the cell in error; the first message of a cell stays. Returns the empty text.
    std::string ErrorAction(MessageKey key, const std::exception* failure = nullptr);
    /// The grids that list the objects a reference cell may point to, or none (the cell is then in error).
    std::optional<List<Ref<DataStructure>>> GetReferedData();
    /// Splits "Class:key" (also with the full-width colon) into the trimmed class name and key.
    static std::optional<std::pair<std::string, std::string>> SplitClassName(std::string_view text);
    /// Whether the two values have different texts (nothing counts as the empty text).
    bool ChangedValue(const models::MemberValue& a, const models::MemberValue& b) const;

    int Depth() const { return _depth; }
    const std::string& Content() const { return _content; }
    /// The node of the level the cell belongs to.
    NodeRef ParentNode() const { return _parentNode; }
    /// The cell's member node; none for a structure cell.
    NodeRef Node() const { return _node; }
    /// The cell's object; of a reference cell, the referenced object.
    const Instance& ClassInstance() const { return _classInstance; }
    /// The object or collection that holds ClassInstance.
    const Instance& ParentInstance() const { return _parentInstance; }
    bool IsError() const { return _isError; }
    void SetIsError(bool error) { _isError = error; }
    bool IsNoDataError() const { return _isNoDataError; }
    const std::string& Message() const { return _message; }
    /// The grid dialog takes a cell's message into its message line and then clears it.
    void SetMessage(std::string message) { _message = std::move(message); }
    const models::MemberValue& Input() const { return _input; }
    const models::MemberValue& OldValue() const { return _oldValue; }
    bool IsMandatory() const;

protected:
    ColumnBase() = default;
    ColumnBase(NodeRef node, NodeRef parentNode, Instance object, Instance owner, StateMode& state);

    virtual models::MemberValue getValue() { return {}; }
    virtual void setValue() {}

    bool preCheckValueChanged();
    bool preCheckColorFormat();
    bool preCheckMandatory();
    bool preCheckLayoutMember();
    void updateActionLayoutMember();
    std::string inputText() const { return TextOf(_input); }
    bool isLayoutMemberNode() const;
    const std::string& keyProperty() const;
    Ptr<const models::MemberInfo> findOnObject(std::string_view name) const;

    Ptr<StateMode> _state;
    Ptr<const models::MemberInfo> _contentProp;
    int _depth = 0;
    std::string _content;
    NodeRef _parentNode;
    NodeRef _node;
    Instance _classInstance;
    Instance _parentInstance;
    bool _isError = false;
    bool _isNoDataError = false;
    std::string _message;
    models::MemberValue _input;
    models::MemberValue _oldValue;
};

/// One level of a structure row: an object on the way from the project down to the row's object. It shows nothing.
class StructureColumn final : public ColumnBase
{
public:
    StructureColumn(Instance object, NodeRef node, Instance owner);
};

/// A member that holds a value: a number, text, flag, date, enumeration or a value that may be absent.
class PrimitiveColumn final : public ColumnBase
{
public:
    PrimitiveColumn(NodeRef node, NodeRef parentNode, Instance object, Instance owner, StateMode& state);

private:
    models::MemberValue getValue() override;
    void setValue() override;
};

/// A reference to an object of a known class, shown and entered as the key of that object.
class ReferClassColumn : public ColumnBase
{
public:
    ReferClassColumn(NodeRef node, NodeRef parentNode, Instance object, Instance owner, StateMode& state);

protected:
    models::MemberValue getValue() override;
    void setValue() override;
    models::MemberValue readReference(bool withClassName);
};

/// A reference to an object of one of several classes, shown and entered as "Class:key".
class ReferObjectColumn final : public ReferClassColumn
{
public:
    ReferObjectColumn(NodeRef node, NodeRef parentNode, Instance object, Instance owner, StateMode& state);

private:
    models::MemberValue getValue() override;
};

} // namespace quorvik::app
