/*
 * Checks product names and guards against products outside the master list.
 */
#include "models/document/masters/product.h"

#include "models/document/core/extension_methods.h"

namespace quorvik::models {

Product::Product(const OptionalText& name, const OptionalText& desc) : _desc(UnlessEmpty(desc))
{
    SetName(name);
}

// The constructor comes through here too, so a blank name prevents construction; on renaming, the
// old name stays.
void Product::SetName(const OptionalText& name)
{
    _name = ExtensionMethods::ValidateNotNullorWhiteSpace(name, "Product.Name");
}

Ptr<Product> RequireValidProduct(Ptr<Product> product)
{
    if (product && !product->IsValid())
        throw ArgumentError("Invalid product specified: " + OrEmpty(product->Name()));
    return product;
}

} // namespace quorvik::models
