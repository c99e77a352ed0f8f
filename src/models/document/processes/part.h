#pragma once

#include "models/document/core/document_object.h"

namespace quorvik::models {

class InOut;
class Product;

/// Something that flows between processes: a raw or intermediate part with its own id, or a finished product.
class Part : public DocumentObject
{
public:
    Part() = default;
    explicit Part(Ptr<models::Product> product);
    Part(const OptionalText& id, const OptionalText& name);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// The product that the part stands for, if any.
    Ptr<models::Product> Product() const { return _product; }

    /// Absent for a product's part. Trimmed; a blank id is refused.
    const OptionalText& Id() const;
    void SetId(const OptionalText& id);
    /// The product's name for a product's part.
    const OptionalText& Name() const;
    void SetName(OptionalText name) { _name = std::move(name); }
    /// "[Shelf]" for a product's part; else the name, or the id when the name is blank.
    std::string DisplayName() const;

    /// The lines that use the part, in the order they were registered. The handlers of the process flow keep it.
    const List<WeakRef<InOut>>& Parents() const { return _parents; }
    void SetParents(List<WeakRef<InOut>> parents) { _parents = std::move(parents); }
    void AddParent(InOut& line);
    void RemoveParent(const InOut& line);

private:
    Ref<models::Product> _product;
    OptionalText _id;
    OptionalText _name;
    List<WeakRef<InOut>> _parents;
};

} // namespace quorvik::models
