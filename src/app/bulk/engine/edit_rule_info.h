#pragma once

#include "models/document/members/class_info.h"

#include <string>

namespace quorvik::app {

class TreeViewNodeExtension;

/// The edit rule of one member of one class, as the bulk editor reads it from the document's member tables.
class EditRuleAttributeExtension : public models::EditRuleAttribute
{
public:
    /// The rule of a member that has none: every flag clear and no key property.
    EditRuleAttributeExtension() = default;
    /// The member's own rule, whose referenced objects are named by "Name".
    explicit EditRuleAttributeExtension(const models::EditRuleAttribute& rule);

    const std::string& PropertyName() const { return _propertyName; }
    void SetPropertyName(std::string name) { _propertyName = std::move(name); }
    /// The class for which the rule was listed (a derived class lists the rules of the members it inherits).
    const std::string& ParentClass() const { return _parentClass; }
    void SetParentClass(std::string name) { _parentClass = std::move(name); }
    Ptr<const models::ValueType> ClassType() const { return _classType; }
    void SetClassType(Ptr<const models::ValueType> type) { _classType = type; }
    /// The member by which a referenced object is named; empty means "Name".
    const std::string& KeyProperty() const { return _keyProperty; }

private:
    std::string _propertyName;
    std::string _parentClass;
    Ptr<const models::ValueType> _classType;
    std::string _keyProperty;
};

/// One entry of the dictionary of referable classes: the collections of the tree in which objects of a class live.
struct ReferencedClass
{
    std::string Class;
    List<Ptr<TreeViewNodeExtension>> Nodes;
};

/// The edit rules of the whole document, and where the objects that references may point to are kept.
class EditRuleInfo
{
public:
    /// The key property of every rule read from the document, and of a rule that names none.
    static const std::string DefaultKeyProperty;

    /// Every rule of every class of the document, in the order of the classes and of their members.
    static EditRuleInfo CreateEditRuleList();

    /// Fills the dictionary of referable classes from the tree's nodes, once: false when it is filled already.
    bool CreateReferencedDic(const List<Ptr<TreeViewNodeExtension>>& nodes);

    const List<EditRuleAttributeExtension>& EditRuleList() const { return _editRuleList; }
    void SetEditRuleList(List<EditRuleAttributeExtension> rules) { _editRuleList = std::move(rules); }
    /// In the order the classes were first met.
    const List<ReferencedClass>& ReferencedDic() const { return _referencedDic; }
    void SetReferencedDic(List<ReferencedClass> dictionary) { _referencedDic = std::move(dictionary); }
    /// The nodes for a class name (compared exactly), or none.
    Ptr<const ReferencedClass> FindReferenced(std::string_view className) const;

private:
    List<EditRuleAttributeExtension> _editRuleList;
    List<ReferencedClass> _referencedDic;
};

} // namespace quorvik::app
