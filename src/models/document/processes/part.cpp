/*
 * Holds what a part is called and which lines use it. A part either stands for a product, and then
 * takes its name from there and has no id of its own, or has its own validated id and a free name.
 * The absent id of a product's part is what keeps it out of the project's parts list.
 */
#include "models/document/processes/part.h"

#include "models/document/core/extension_methods.h"
#include "models/document/masters/product.h"

namespace quorvik::models {

Part::Part(Ptr<models::Product> product) : _product(Share(product)) {}

Part::Part(const OptionalText& id, const OptionalText& name) : _name(name)
{
    // Goes through the setter so that a blank id is refused here too.
    SetId(id);
}

const OptionalText& Part::Id() const
{
    // Static because the method returns a reference, which must outlive the call.
    static const OptionalText NO_ID;
    return _product ? NO_ID : _id;
}

void Part::SetId(const OptionalText& id)
{
    _id = ExtensionMethods::ValidateNotNullorWhiteSpace(id, "Part.Id");
}

const OptionalText& Part::Name() const
{
    return _product ? _product->Name() : _name;
}

std::string Part::DisplayName() const
{
    if (_product)
        return "[" + OrEmpty(_product->Name()) + "]";
    // With the id "P1" and a blank name this gives "P1".
    return OrEmpty(IsAbsentOrBlank(_name) ? _id : _name);
}

void Part::AddParent(InOut& line)
{
    _parents = ExtensionMethods::Add(std::move(_parents), line);
}

void Part::RemoveParent(const InOut& line)
{
    _parents = ExtensionMethods::Remove(std::move(_parents), line);
}

} // namespace quorvik::models
