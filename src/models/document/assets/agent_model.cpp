/*
 * Holds one catalogue of agent models for the whole process and guards it with a single mutex.
 * Lookups and additions go by name, and a missing model can be filled in from the shipped ones,
 * which are read on first need and then kept.
 */
#include "models/document/assets/agent_model.h"

#include "models/document/assets/agent_model_catalogue.h"

#include <exception>
#include <mutex>

namespace quorvik::models {

namespace {

struct Catalogue
{
    // Guards the items and the loading values. It is not recursive, so code holding it must not
    // call a function that locks it again.
    std::mutex lock;
    List<Ref<AgentModel>> items;
    bool loading = false;
    OptionalText loadingState;
    Signal<> loadingStateChanged;

    // The caller must hold the lock. The first model with exactly this name wins, and aliases are
    // not considered.
    Ref<AgentModel> Find(const OptionalText& name) const
    {
        for (const Ref<AgentModel>& model : items)
            if (model->Name() == name)
                return model;
        return nullptr;
    }
};

Catalogue& catalogue()
{
    static Catalogue instance;
    return instance;
}

/// The models that ship with the system, read once; none when their file cannot be found or read.
const List<Ref<AgentModel>>& shippedModels()
{
    static const List<Ref<AgentModel>> models = [] {
        try {
            return LoadAgentModelCatalogue(DefaultAgentModelCataloguePath());
        } catch (const std::exception&) {
            // Returning an empty list completes the initialisation, so a failed read is not tried
            // again on the next call.
            return List<Ref<AgentModel>>();
        }
    }();
    return models;
}

} // namespace

void AgentModel::Copy(const AgentModel& other)
{
    _version = other._version;
    _aliases = other._aliases;
    _header = other._header;
    _type = other._type;
    _linkText = other._linkText;
    _linkUrl = other._linkUrl;
    _parameters = other._parameters;
    _units = other._units;
}

List<Ref<AgentModel>> AgentModel::Items()
{
    const std::scoped_lock guard(catalogue().lock);
    // Returns a copy of the list, which the caller can walk without the lock while others add
    // models.
    return catalogue().items;
}

void AgentModel::SetItems(List<Ref<AgentModel>> items)
{
    const std::scoped_lock guard(catalogue().lock);
    catalogue().items = std::move(items);
}

Ref<AgentModel> AgentModel::FindOrAdd(const std::string& name)
{
    // Fetched before locking, so that reading the file does not hold up other users of the
    // catalogue.
    const List<Ref<AgentModel>>& shipped = shippedModels();
    const std::scoped_lock guard(catalogue().lock);
    // Search and insertion share one lock, so two threads asking for the same new name get the
    // same model.
    Ref<AgentModel> model = catalogue().Find(name);
    if (!model) {
        // Before the catalogue is loaded, or when it lacks the model, a model that ships with the system still
        // brings its own parameters, so that its agents' defaults are those they have once the catalogue is there.
        model = MakeRef<AgentModel>();
        for (const Ref<AgentModel>& known : shipped)
            if (known->Name() == name) {
                model->Copy(*known);
                break;
            }
        model->SetName(name);
        catalogue().items.push_back(model);
    }
    return model;
}

void AgentModel::AddMissing(const List<Ref<AgentModel>>& models)
{
    const std::scoped_lock guard(catalogue().lock);
    // Each search sees the models just appended, so a name that occurs twice in the input is added
    // once.
    for (const Ref<AgentModel>& model : models)
        if (!catalogue().Find(model->Name()))
            catalogue().items.push_back(model);
}

bool AgentModel::Loading()
{
    const std::scoped_lock guard(catalogue().lock);
    return catalogue().loading;
}

void AgentModel::SetLoading(bool loading)
{
    const std::scoped_lock guard(catalogue().lock);
    catalogue().loading = loading;
}

OptionalText AgentModel::LoadingState()
{
    const std::scoped_lock guard(catalogue().lock);
    return catalogue().loadingState;
}

void AgentModel::SetLoadingState(OptionalText state)
{
    {
        const std::scoped_lock guard(catalogue().lock);
        catalogue().loadingState = std::move(state);
    }
    // Emitted after the lock is released, since a handler that calls LoadingState would otherwise
    // deadlock.
    catalogue().loadingStateChanged.Emit();
}

void AgentModel::SetLoadingStateQuietly(OptionalText state)
{
    const std::scoped_lock guard(catalogue().lock);
    catalogue().loadingState = std::move(state);
}

const Signal<>& AgentModel::LoadingStateChanged()
{
    return catalogue().loadingStateChanged;
}

} // namespace quorvik::models
