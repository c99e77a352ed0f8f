#include "app/bulk/engine/column_base.h"

#include "app/bulk/engine/data_structure.h"
#include "app/bulk/engine/state_mode.h"
#include "app/controls/texts.h"
#include "base/number_text.h"
#include "base/text.h"

namespace quorvik::app {

using models::MemberValue;

const char* MessageDic(MessageKey key)
{
    switch (key) {
    case MessageKey::DefaultError:
        return "BulkSettingsDialog__DefaultErrorMessage";
    case MessageKey::EmptyError:
        return "BulkSettingsDialog__InputFailed_EmptyErrorMessage";
    case MessageKey::ConvertError:
        return "BulkSettingsDialog__InputFailed_ConvertErrorMessage";
    case MessageKey::NoReferencedData:
        return "BulkSettingsDialog__InputFailed_NoReferencedDataMessage";
    case MessageKey::ColorFormatError:
        return "BulkSettingsDialog__InputFailed_ColorFormatErrorMessage";
    case MessageKey::FormatError:
        return "BulkSettingsDialog__InputFailed_FormatErrorMessage";
    case MessageKey::KeyNotFound:
        return "BulkSettingsDialog__InputFailed_KeyNotFoundMessage";
    case MessageKey::TypeNotFound:
        return "BulkSettingsDialog__InputFailed_TypeNotFoundMessage";
    case MessageKey::ThereIsNoData:
        return "BulkSettingsDialog__InputFailed_ThereIsNoDataMessage";
    case MessageKey::IsUsedWord:
        return "BulkSettingsDialog__InputAlert_ThisWordIsUsedMessage";
    case MessageKey::IsReadOnlyError:
        return "BulkSettingsDialog__ImportFailed_DontChangeValueMessage";
    }
    return "BulkSettingsDialog__DefaultErrorMessage";
}

ColumnBase::ColumnBase(NodeRef node, NodeRef parentNode, Instance object, Instance owner, StateMode& state)
    : _state(state), _depth(node->Depth()), _content(node->Content()), _parentNode(parentNode), _node(node),
      _classInstance(std::move(object)), _parentInstance(std::move(owner))
{
    if (!_classInstance.IsNothing())
        _contentProp = findOnObject(node->EditRule().ReferOnly ? keyProperty() : _content);
}

Ptr<const models::MemberInfo> ColumnBase::findOnObject(std::string_view name) const
{
    const auto object = _classInstance.Object();
    return object ? ModelAccess::FindProperty(*object, name) : nullptr;
}

const std::string& ColumnBase::keyProperty() const
{
    const auto& key = _node->EditRule().KeyProperty();
    return key.empty() ? EditRuleInfo::DefaultKeyProperty : key;
}

bool ColumnBase::IsMandatory() const
{
    return _node && _node->EditRule().Mandatory;
}

std::string ColumnBase::TextOf(const MemberValue& value) const
{
    if (value.Is<std::string>())
        return value.As<std::string>();
    return ModelAccess::ValueText(value, _contentProp ? _contentProp->type : nullptr);
}

MemberValue ColumnBase::Value()
{
    if (!_node)
        return {};
    if (_isError)
        return _input;
    try {
        return getValue();
    } catch (const std::exception&) {
        return {};
    }
}

std::string ColumnBase::ValueText()
{
    return TextOf(Value());
}

void ColumnBase::SetValue(const MemberValue& value)
{
    try {
        _oldValue = getValue();
        _input = value;
        if (!preCheckValueChanged() || !preCheckColorFormat() || !preCheckMandatory() || !preCheckLayoutMember())
            return;
        setValue();
        // Reading inside the write may have replaced the entry.
        _input = value;
        updateActionLayoutMember();
    } catch (const std::exception& failure) {
        ErrorAction(MessageKey::DefaultError, &failure);
    }
}

bool ColumnBase::preCheckValueChanged()
{
    if (!TextOf(_oldValue).empty() || !inputText().empty())
        return true;
    _isError = false;
    return false;
}

bool ColumnBase::preCheckColorFormat()
{
    const std::string text = inputText();
    if (text.empty() || _content != "Color")
        return true;
    const auto parts = Split(text, ',');
    const bool valid = parts.Count() == 4 && std::ranges::all_of(parts, [](const std::string& part) {
                           return part.empty() || TryParseInt(part).has_value();
                       });
    if (valid)
        return true;
    ErrorAction(MessageKey::ColorFormatError);
    return false;
}

bool ColumnBase::preCheckMandatory()
{
    if (!IsMandatory() || _classInstance.IsNothing() || !inputText().empty())
        return true;
    _isError = true;
    ErrorAction(MessageKey::EmptyError);
    return false;
}

bool ColumnBase::isLayoutMemberNode() const
{
    return _node && _node->IsLayoutMember();
}

bool ColumnBase::preCheckLayoutMember()
{
    if (!isLayoutMemberNode() || !ChangedValue(_oldValue, _input))
        return true;
    const auto& names = _state->LayoutMembersController().LayoutMemberNameList();
    if (names.IsEmpty() || !names.Contains(inputText()))
        return true;
    _isError = true;
    _input = std::string();
    ErrorAction(MessageKey::IsUsedWord);
    return false;
}

void ColumnBase::updateActionLayoutMember()
{
    if (!isLayoutMemberNode() || !ChangedValue(_oldValue, _input))
        return;
    const auto textOrAbsent = [&](const MemberValue& value) -> models::OptionalText {
        if (value.IsAbsent())
            return std::nullopt;
        return TextOf(value);
    };
    _state->LayoutMembersController().UpdateMemberName(textOrAbsent(_oldValue), textOrAbsent(_input));
}

bool ColumnBase::ChangedValue(const MemberValue& a, const MemberValue& b) const
{
    return TextOf(a) != TextOf(b);
}

std::string ColumnBase::ErrorAction(MessageKey key, const std::exception* failure)
{
    _isError = true;
    if (key == MessageKey::ThereIsNoData)
        _isNoDataError = true;
    if (!_message.empty())
        return {};
    _message = Texts::Get(MessageDic(key)).toStdString();
    if (failure)
        _message += std::string(" : ") + failure->what();
    return {};
}

std::optional<std::pair<std::string, std::string>> ColumnBase::SplitClassName(std::string_view text)
{
    constexpr std::string_view FULL_WIDTH_COLON = "\xEF\xBC\x9A";
    if (text.empty() ||
        (text.find(':') == std::string_view::npos && text.find(FULL_WIDTH_COLON) == std::string_view::npos))
        return std::nullopt;
    const auto parts = Split(ReplaceAll(text, FULL_WIDTH_COLON, ":"), ':');
    return std::pair(std::string(Trim(parts[0])), std::string(Trim(parts[1])));
}

std::optional<List<Ref<DataStructure>>> ColumnBase::GetReferedData()
{
    const auto& refs = _node->ReferencePath();
    if (refs.IsEmpty()) {
        ErrorAction(MessageKey::NoReferencedData);
        return std::nullopt;
    }
    Ptr<const List<NodePath>> paths;
    if (_node->IsAnyClass()) {
        const auto parts = SplitClassName(inputText());
        _input = parts ? MemberValue(parts->second) : MemberValue();
        if (!parts || parts->first.empty() || parts->second.empty()) {
            ErrorAction(MessageKey::FormatError);
            return std::nullopt;
        }
        const auto found = std::ranges::find(refs, parts->first, &ReferenceTarget::Class);
        if (found == refs.end()) {
            ErrorAction(MessageKey::TypeNotFound);
            return std::nullopt;
        }
        paths = &found->Paths;
    } else {
        paths = &refs.front().Paths;
    }
    if (paths->IsEmpty()) {
        ErrorAction(MessageKey::NoReferencedData);
        return std::nullopt;
    }

    List<Ref<DataStructure>> structures;
    for (const auto& path : *paths) {
        const NodePath full = TreeViewNodeExtension::MakeNodePath(path, keyProperty());
        NodeRef node = _state->RootNode();
        for (int position = 1; node && position < full.Count(); ++position)
            node = node->FindChild(full[position]);
        if (!node) {
            ErrorAction(MessageKey::NoReferencedData);
            return std::nullopt;
        }
        structures.push_back(MakeRef<DataStructure>(*_state, List<NodeRef>{node}));
    }
    if (structures.IsEmpty()) {
        ErrorAction(MessageKey::NoReferencedData);
        return std::nullopt;
    }
    return structures;
}

StructureColumn::StructureColumn(Instance object, NodeRef node, Instance owner)
{
    _parentNode = node;
    _classInstance = std::move(object);
    _parentInstance = std::move(owner);
}

PrimitiveColumn::PrimitiveColumn(NodeRef node, NodeRef parentNode, Instance object, Instance owner, StateMode& state)
    : ColumnBase(node, parentNode, std::move(object), std::move(owner), state)
{
}

MemberValue PrimitiveColumn::getValue()
{
    const auto object = _classInstance.Object();
    if (!object)
        return {};
    try {
        _contentProp = findOnObject(_node->Content());
        if (!_contentProp) {
            _input = {};
            return {};
        }
        _input = ModelAccess::Read(*object, *_contentProp);
        return _input;
    } catch (const std::exception& failure) {
        ErrorAction(MessageKey::DefaultError, &failure);
        return {};
    }
}

void PrimitiveColumn::setValue()
{
    const auto object = _classInstance.Object();
    if (!object) {
        ErrorAction(MessageKey::ThereIsNoData);
        return;
    }
    _isError = false;
    try {
        if (!_contentProp)
            _contentProp = findOnObject(_content);
        if (!_contentProp) {
            ErrorAction(MessageKey::ThereIsNoData);
            return;
        }
        const models::ValueType& type = *_contentProp->type;
        const std::string text = inputText();
        MemberValue value;
        if (text.empty()) {
            if (type.kind == models::ValueKind::Text) {
                _input = {};
                value = type.nullable ? MemberValue() : MemberValue(std::string());
            } else if (type.nullable) {
                _input = {};
                if (!_contentProp->IsWritable()) {
                    ErrorAction(MessageKey::ConvertError);
                    return;
                }
                _contentProp->set(*object, MemberValue());
                return;
            } else {
                ErrorAction(MessageKey::EmptyError);
                return;
            }
        } else {
            if (type.kind == models::ValueKind::Enumeration && !_input.Is<int>()) {
                const auto found =
                    std::ranges::find(type.enumerators, std::string_view(text), &models::Enumerator::name);
                if (found != type.enumerators.end())
                    _input = found->value;
            }
            try {
                value = _input.Is<std::string>() ? ModelAccess::ConvertText(text, type) : _input;
            } catch (const std::exception& failure) {
                ErrorAction(MessageKey::ConvertError, &failure);
                return;
            }
        }
        if (!_contentProp->IsWritable()) {
            ErrorAction(MessageKey::ConvertError);
            return;
        }
        _contentProp->set(*object, value);
    } catch (const std::exception& failure) {
        ErrorAction(MessageKey::DefaultError, &failure);
    }
}

ReferClassColumn::ReferClassColumn(NodeRef node, NodeRef parentNode, Instance object, Instance owner, StateMode& state)
    : ColumnBase(node, parentNode, std::move(object), std::move(owner), state)
{
}

MemberValue ReferClassColumn::getValue()
{
    return readReference(false);
}

MemberValue ReferClassColumn::readReference(bool withClassName)
{
    try {
        const bool referOnly = _node->EditRule().ReferOnly;
        const std::string name = referOnly ? keyProperty() : _node->Content();
        if (referOnly && !_node->IsPlural()) {
            // The reference may have changed since the grid was built.
            const auto owner = _parentInstance.Object();
            const auto property = owner ? ModelAccess::FindProperty(*owner, _node->Content()) : nullptr;
            _classInstance = property ? ModelAccess::ReadInstance(*owner, *property) : Instance();
        }
        const auto object = _classInstance.Object();
        if (!object)
            return {};
        _contentProp = ModelAccess::FindProperty(*object, name);
        _input = _contentProp ? ModelAccess::Read(*object, *_contentProp) : MemberValue();
        if (withClassName && _node->IsAnyClass() && referOnly && !_input.IsAbsent())
            _input = std::string(object->Class().Name()) + ":" + TextOf(_input);
        return _input;
    } catch (const std::exception& failure) {
        ErrorAction(MessageKey::DefaultError, &failure);
        return {};
    }
}

void ReferClassColumn::setValue()
{
    if (!_node->EditRule().ReferOnly)
        return;
    _isError = false;
    try {
        if (_parentInstance.IsNothing() || (_node->IsPlural() && _classInstance.IsNothing())) {
            ErrorAction(MessageKey::ThereIsNoData);
            return;
        }
        if (inputText().empty()) {
            if (_node->IsPlural()) {
                ErrorAction(MessageKey::EmptyError);
                return;
            }
            const auto owner = _parentInstance.Object();
            const auto property = ModelAccess::FindProperty(*owner, _node->Content());
            if (!property || !property->IsWritable())
                throw models::NotSupportedError(_node->Content() + " cannot be written.");
            property->set(*owner, MemberValue());
            _classInstance = {};
            if (!_contentProp)
                ErrorAction(MessageKey::ConvertError);
            return;
        }

        const auto candidates = GetReferedData();
        if (!candidates)
            return;
        const std::string name = inputText();
        Ref<ColumnBase> found;
        for (const auto& structure : candidates.value()) {
            if (!structure->GridDataSource())
                continue;
            for (const auto& row : structure->GridDataSource().value()) {
                if (row->Columns().IsEmpty())
                    continue;
                const auto& cell = row->Columns().front();
                const MemberValue value = cell->Value();
                if (!value.IsAbsent() && cell->TextOf(value) == name) {
                    found = cell;
                    break;
                }
            }
            if (found)
                break;
        }
        const auto target = found ? found->ClassInstance().Object() : nullptr;
        if (!target) {
            ErrorAction(MessageKey::NoReferencedData);
            return;
        }

        if (!_node->IsPlural()) {
            const auto owner = _parentInstance.Object();
            const auto property = ModelAccess::FindProperty(*owner, _node->Content());
            if (!property || !property->IsWritable())
                throw models::NotSupportedError(_node->Content() + " cannot be written.");
            property->set(*owner, MemberValue(target));
            _classInstance = target;
            _contentProp = ModelAccess::FindProperty(*target, keyProperty());
            if (!_contentProp)
                ErrorAction(MessageKey::ConvertError);
            return;
        }
        if (_parentInstance.IsCollection()) {
            const auto current = _classInstance.Object();
            const int position = current ? _parentInstance.IndexOf(*current) : -1;
            if (position >= 0) {
                _parentInstance.Replace(position, target);
            } else if (_parentInstance.IsList()) {
                _parentInstance.Append(target);
            } else {
                // An array is never written past its end.
                ErrorAction(MessageKey::ConvertError);
                return;
            }
        }
        _classInstance = target;
        _contentProp = ModelAccess::FindProperty(*target, keyProperty());
    } catch (const std::exception& failure) {
        ErrorAction(MessageKey::DefaultError, &failure);
    }
}

ReferObjectColumn::ReferObjectColumn(NodeRef node, NodeRef parentNode, Instance object, Instance owner,
                                     StateMode& state)
    : ReferClassColumn(node, parentNode, std::move(object), std::move(owner), state)
{
}

MemberValue ReferObjectColumn::getValue()
{
    return readReference(true);
}

} // namespace quorvik::app
