// The routes that hand out the agent-model catalogue, the icons and the pictures.

#include "server/local_service.h"
#include "server/local_service_call.h"

#include "models/document/assets/agent_model_catalogue.h"
#include "server/icons.h"

#include <QFile>

namespace quorvik::local_service {

LocalService::Reply LocalService::agentModels(Call& call)
{
    authorise(call);
    QFile file(_options.DataFolder.filePath(QStringLiteral("agent_models.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {200, "[]"};
    // The catalogue holds every header in English and Japanese; a client gets those of the language it asks for.
    // A catalogue that cannot be read as one goes out as it stands, for the client to report.
    const QByteArray text = file.readAll();
    const std::string culture = call.query.queryItemValue(QStringLiteral("lang"), QUrl::FullyDecoded).toStdString();
    try {
        const models::Json served = models::LocalizeAgentModelCatalogue(std::string_view(text.constData(), text.size()),
                                                                        culture, file.fileName().toStdString());
        return {200, QByteArray::fromStdString(served.dump())};
    } catch (const FormatError&) {
        return {200, text};
    }
}

LocalService::Reply LocalService::imageDatas(Call& call)
{
    authorise(call);
    Json list = Json::array();
    for (const Icon& icon : icons()) {
        Json item{
            {"Id", icon.Id}, {"Type", icon.Type}, {"Name", icon.Name.toStdString()}, {"Desc", icon.Desc.toStdString()}};
        // Annotation icons travel with the list; the members' pictures are fetched one by one.
        item["Data"] = icon.Type < 0x100 ? Json(icon.Png.toBase64().toStdString()) : Json();
        list.push_back(std::move(item));
    }
    return {200, QByteArray::fromStdString(list.dump())};
}

LocalService::Reply LocalService::icon(Call& call, int type)
{
    authorise(call);
    for (const Icon& icon : icons())
        if (icon.Type == type && type >= 0x100 && !icon.Png.isEmpty())
            return {200, icon.Png, "image/png"};
    throw HttpError{404, "No such icon."};
}

LocalService::Reply LocalService::picture(Call& call, int id)
{
    const std::string user = authorise(call);
    const auto found = call.store->FindPicture(id);
    const auto project = found ? call.store->FindProjectRow(found->first) : std::nullopt;
    if (!project || !mayRead(*project, user))
        throw HttpError{404, "No such picture."};
    return {200, found->second, "image/png"};
}

const std::vector<Icon>& LocalService::icons() const
{
    return _options.IconSet ? *_options.IconSet : Icons();
}

} // namespace quorvik::local_service
