#pragma once

#include "base/signal.h"
#include "models/document/core/document_object.h"

namespace quorvik::models {

/// A column of a table parameter.
struct Column : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    OptionalText Type;
    OptionalText Name;
    OptionalText Header;
    OptionalText Defvalue;
    OptionalText Pattern;
};

/// A parameter that the designer offers for an agent or a unit; a table when it has columns.
struct Property : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    OptionalText Type;
    OptionalText Name;
    OptionalText Header;
    OptionalText Defvalue;
    OptionalText Pattern;
    bool Hide = false;
    OptionalText Title;
    OptionalArray<Ref<Column>> Columns;
};

/// The parameters of an agent as a whole.
struct Parameters : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// Whether the agent has an operation area.
    bool Area = false;
    OptionalArray<Ref<Property>> Properties;
};

/// A kind of unit that the agents of a model have.
struct Unit : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    OptionalText Name;
    OptionalText Header;
    OptionalText Target;
    OptionalArray<Ref<Property>> Properties;
};

/// The description of one kind of agent, and (static) the catalogue of all known kinds.
class AgentModel : public DocumentObject
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const OptionalText& Version() const { return _version; }
    void SetVersion(OptionalText version) { _version = std::move(version); }
    const OptionalText& Name() const { return _name; }
    void SetName(OptionalText name) { _name = std::move(name); }
    const List<std::string>& Aliases() const { return _aliases; }
    void SetAliases(List<std::string> aliases) { _aliases = std::move(aliases); }
    const OptionalText& Header() const { return _header; }
    void SetHeader(OptionalText header) { _header = std::move(header); }
    const OptionalText& Type() const { return _type; }
    void SetType(OptionalText type) { _type = std::move(type); }
    const OptionalText& LinkText() const { return _linkText; }
    void SetLinkText(OptionalText linkText) { _linkText = std::move(linkText); }
    const OptionalText& LinkUrl() const { return _linkUrl; }
    void SetLinkUrl(OptionalText linkUrl) { _linkUrl = std::move(linkUrl); }
    const Ref<models::Parameters>& Parameters() const { return _parameters; }
    void SetParameters(Ref<models::Parameters> parameters) { _parameters = std::move(parameters); }
    const List<Ref<Unit>>& Units() const { return _units; }
    void SetUnits(List<Ref<Unit>> units) { _units = std::move(units); }

    /// Takes over everything but the name. Parameters and units are shared with `other`.
    void Copy(const AgentModel& other);

    /// The catalogue, which all projects and threads share, as it is now.
    static List<Ref<AgentModel>> Items();
    static void SetItems(List<Ref<AgentModel>> items);
    /// The catalogue's model of this name. When there is none, one is added: a copy of the model of that name that
    /// ships with the system, or one that has only the name.
    static Ref<AgentModel> FindOrAdd(const std::string& name);
    /// Appends those of `models` whose names the catalogue lacks.
    static void AddMissing(const List<Ref<AgentModel>>& models);

    static bool Loading();
    static void SetLoading(bool loading);
    /// Absent at first, then "Completed" or "Failed".
    static OptionalText LoadingState();
    static void SetLoadingState(OptionalText state);
    /// Stores the state without raising LoadingStateChanged, as a load that ended in an error does.
    static void SetLoadingStateQuietly(OptionalText state);
    /// Raised by every SetLoadingState. It belongs to the UI thread.
    static const Signal<>& LoadingStateChanged();

private:
    OptionalText _version;
    OptionalText _name;
    List<std::string> _aliases;
    OptionalText _header;
    OptionalText _type;
    OptionalText _linkText;
    OptionalText _linkUrl;
    Ref<models::Parameters> _parameters;
    List<Ref<Unit>> _units;
};

} // namespace quorvik::models
