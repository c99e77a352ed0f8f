#pragma once

#include "models/document/core/document_object.h"

namespace quorvik::models {

/// A product that the factory makes. Files refer to it by name.
class Product : public DocumentObject
{
public:
    Product() = default;
    explicit Product(const OptionalText& name, const OptionalText& desc = {});
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// True while the product is in the master list.
    bool IsValid() const { return _isValid; }
    void SetIsValid(bool isValid) { _isValid = isValid; }
    /// Trimmed; a blank name is refused.
    const OptionalText& Name() const { return _name; }
    void SetName(const OptionalText& name);
    const OptionalText& Desc() const { return _desc; }
    void SetDesc(OptionalText desc) { _desc = std::move(desc); }

private:
    bool _isValid = false;
    OptionalText _name;
    OptionalText _desc;
};

/// Returns `product` when it is empty or a master product, and refuses any other.
Ptr<Product> RequireValidProduct(Ptr<Product> product);

} // namespace quorvik::models
