/*
 * Fetches agent models, icon pictures and layout backgrounds over HTTP and puts them into objects
 * the rest of the program holds. Agent models go to a process-wide list, icons to the service's
 * own catalogue in two stages, first the list and then a picture per icon. Since each request
 * suspends the coroutine, the icon and background loads check afterwards whether what they started
 * for still exists. The PNG helpers build the white picture that stands in for an icon the server
 * refuses.
 */
#include "service/qvk_service.h"

#include "base/errors.h"
#include "models/document/assets/agent_model.h"
#include "models/document/document.h"
#include "models/document/json/document_json.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

namespace quorvik::service {

namespace {

// Icons with a Type below this are passed over when pictures are fetched: 255 is skipped, 256 is
// requested.
constexpr int OWN_PICTURE_TYPE = 0x100;

// Shifts of 24, 16, 8 and 0 put the highest byte first, and the cast keeps the low eight bits, so
// 64 is appended as 00 00 00 40.
void appendBigEndian(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, while the CRC covers the type and the data. Empty data, as for
// IEND, gives length 0 and a CRC over the four type bytes. The type must have at least four
// characters.
void appendChunk(Bytes& out, const char* type, const Bytes& data)
{
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

/// An 8-bit RGBA PNG of one opaque white.
Bytes makeWhitePng(std::uint32_t width, std::uint32_t height)
{
    // Each row is one filter byte and four bytes per pixel, so 64 by 64 makes 64 * 257 = 16448
    // bytes before compression.
    Bytes rows;
    for (std::uint32_t row = 0; row < height; ++row) {
        rows.push_back(0); // no filter
        rows.insert(rows.end(), std::size_t(width) * 4, 0xFF);
    }
    // The size is the buffer's capacity going into compress2 and the length written coming out;
    // the resize then cuts off the unused tail, which would otherwise end up in IDAT.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes compressed(size);
    compress2(compressed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION);
    compressed.resize(size);

    Bytes header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace

    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

Bytes bytesOf(const QByteArray& data)
{
    return Bytes(data.begin(), data.end());
}

} // namespace

QCoro::Task<> QVKService::LoadAgentModelsAsync(bool force)
{
    using models::AgentModel;
    if (AgentModel::Loading())
        co_return;
    // Any state other than "Completed" lets an unforced call try again, so a failed load is not
    // final.
    if (!force && AgentModel::LoadingState() == "Completed")
        co_return;
    AgentModel::SetLoading(true);
    try {
        QCoro::Task<HttpResponse> request =
            RequestAsync(RequestType::GET, "/AgentModels?lang=" + Language(), std::nullopt);
        // The catalogue is the process's, not the user's: models that come back after log-off fill it all the
        // same, and a sign-in made meanwhile, which found this load running, gets them from here.
        const HttpResponse response = co_await std::move(request);
        if (response.IsSuccessStatusCode()) {
            const Json array = DeserializeFromStream(response.Content());
            if (!array.is_array())
                throw FormatError("The agent models are not a JSON array.");
            // The whole answer is parsed into a separate list first, so an item that throws leaves
            // the held models untouched.
            List<Ref<AgentModel>> models;
            for (const Json& item : array)
                models.push_back(models::ReadObject<AgentModel>(item));
            // Models handed out before stay the same objects; those the server no longer lists stay too.
            for (const Ref<AgentModel>& held : AgentModel::Items()) {
                // With A and B held and B and C received, A is appended and the held B takes the
                // new B's place after copying its values, giving B, C, A: the server's order
                // first, then what it no longer lists.
                auto same = std::find_if(models.begin(), models.end(),
                                         [&](const Ref<AgentModel>& model) { return model->Name() == held->Name(); });
                if (same != models.end()) {
                    held->Copy(**same);
                    *same = held;
                } else {
                    models.push_back(held);
                }
            }
            AgentModel::SetItems(std::move(models));
            AgentModel::SetLoadingState("Completed");
        } else {
            AgentModel::SetLoadingState("Failed");
        }
    } catch (const std::exception& error) {
        AgentModel::SetLoadingStateQuietly(error.what());
    }
    // Reached after success, a refusal or a caught error; a flag left up would turn away every
    // later load, forced ones too.
    AgentModel::SetLoading(false);
}

// Forcing skips the "Completed" check but not the one for a running load, in which case this
// returns without waiting for that load.
QCoro::Task<> QVKService::ReloadAgentModelsAsync()
{
    co_await LoadAgentModelsAsync(true);
}

// Callers store the error text before calling this, so a slot that runs during the signal already
// finds it.
void QVKService::SetIconListLoadingState(OptionalText state)
{
    _iconListLoadingState = std::move(state);
    emit IconListLoaded();
}

QCoro::Task<> QVKService::LoadIconImageDataAsync()
{
    if (!_loadIconImage)
        co_return;
    _iconListLoadingState = "Loading";
    _iconListLoadingError.reset();
    _iconList->clear();
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    try {
        QCoro::Task<HttpResponse> request = RequestAsync(RequestType::GET, QStringLiteral("/ImageDatas"), std::nullopt);
        const HttpResponse response = co_await std::move(request);
        // A list that comes back after log-off belongs to a user who has gone; log-off has already said that
        // nothing is loaded, and a sign-in since then loads its own list.
        if (!IsStillSignedIn(signIn))
            co_return;
        if (!response.IsSuccessStatusCode()) {
            _iconListLoadingError = "Failed to load image data list.";
            SetIconListLoadingState("Failed");
            co_return;
        }
        const Json array = DeserializeFromStream(response.Content());
        if (!array.is_array())
            throw FormatError("The icon list is not a JSON array.");
        for (const Json& item : array)
            _iconList->push_back(models::ReadObject<models::IconData>(item));
        // The service and the alive flag are passed as parameters because a coroutine keeps those
        // in its own frame; captures would die with the temporary lambda. The task is not awaited,
        // so this method ends while the pictures are still loading.
        [](QVKService* self, std::shared_ptr<bool> alive) -> QCoro::Task<> {
            if (*alive)
                co_await self->LoadIconImagesAsync();
        }(this, _alive);
    } catch (const std::exception& error) {
        // A load begun with nobody signed in still reports its error; one begun under a sign-in
        // that has since ended stays silent.
        if (signIn && !IsStillSignedIn(signIn))
            co_return;
        _iconListLoadingError = error.what();
        SetIconListLoadingState("Failed");
    }
}

// The state stays "Loading" through the picture stage as well, so a reload during either stage
// returns at once.
QCoro::Task<> QVKService::ReloadIconImageDataAsync()
{
    if (_iconListLoadingState == "Loading")
        co_return;
    _iconList->clear();
    co_await LoadIconImageDataAsync();
}

QCoro::Task<> QVKService::LoadIconImagesAsync()
{
    const std::shared_ptr<bool> alive = _alive;
    const Ref<models::IconCatalogue> icons = _iconList;
    // The list is walked by copy; a reload meanwhile empties the shared one and ends this load.
    const models::IconCatalogue snapshot = *icons;
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    std::string failed;
    try {
        for (const Ref<models::IconData>& icon : snapshot) {
            if (icon->Type < OWN_PICTURE_TYPE)
                continue;
            QCoro::Task<HttpResponse> request =
                RequestAsync(RequestType::GET, QStringLiteral("/ImageDatas/Icons/%1").arg(icon->Type), std::nullopt);
            const HttpResponse response = co_await std::move(request);
            // The alive flag comes first, as the sign-in check already calls into the service.
            if (!*alive || !IsStillSignedIn(signIn))
                co_return;
            // The size differs once the list was emptied or refilled to another length; Contains
            // covers a refill to the same length.
            if (icons->size() != snapshot.size() || !icons->Contains(icon))
                throw InvalidOperationError("The icon list changed while its pictures were loading.");
            if (response.IsSuccessStatusCode()) {
                icon->Data = bytesOf(response.Content());
            } else {
                // A refused picture does not stop the loop: refusals for 256 and 300 give
                // "256,300" and end in "Warning", whereas an exception ends the loop with
                // "Failed".
                failed += (failed.empty() ? "" : ",") + std::to_string(icon->Type);
                icon->Data = WhitePicture();
            }
        }
        if (!failed.empty()) {
            _iconListLoadingError = "Loading error: " + failed;
            SetIconListLoadingState("Warning");
        } else {
            SetIconListLoadingState("Completed");
        }
    } catch (const std::exception& error) {
        if (!*alive || (signIn && !IsStillSignedIn(signIn)))
            co_return;
        _iconListLoadingError = error.what();
        SetIconListLoadingState("Failed");
    }
}

// Returns false and changes nothing for a null project or one whose Id() tests true.
bool QVKService::SetIconList(Ptr<models::Project> project)
{
    if (!project || project->Id())
        return false;
    project->SetIconList(_iconList);
    return true;
}

QCoro::Task<> QVKService::LoadImagesAsync(Ref<models::Project> project)
{
    // The pictures may come long after the user closed the project; they must not keep it alive.
    const WeakRef<models::Project> weak(project);
    // Pictures are gathered here and applied together after the last answer, so an exception on
    // the way leaves every background as it was.
    List<std::pair<Ref<models::ImageInfo>, Bytes>> pictures;
    List<Ref<models::ImageInfo>> backgrounds;
    for (const Ref<models::Layout>& layout : project->Layouts())
        if (layout->Background())
            backgrounds.push_back(layout->Background());
    // Drops this coroutine's own strong reference before the first suspension; the backgrounds
    // collected above are held separately.
    project = nullptr;
    const std::shared_ptr<bool> alive = _alive;
    try {
        for (const Ref<models::ImageInfo>& background : backgrounds) {
            QCoro::Task<HttpResponse> request =
                RequestAsync(RequestType::GET, QStringLiteral("/ImageDatas/%1").arg(background->Id()), std::nullopt);
            const HttpResponse response = co_await std::move(request);
            if (!*alive)
                co_return;
            if (response.IsSuccessStatusCode())
                pictures.push_back({background, bytesOf(response.Content())});
        }
    } catch (...) {
        co_return;
    }
    const Ref<models::Project> target = weak.Lock();
    if (!target || pictures.IsEmpty())
        co_return;
    // Read before the pictures are set, so the hash is renewed only for a project that had no
    // changes; one with earlier edits still counts as changed.
    const bool changed = target->IsChanged();
    for (auto& [background, data] : pictures)
        background->SetData(data);
    if (!changed)
        target->InitHash();
}

const Bytes& QVKService::WhitePicture()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Bytes picture = makeWhitePng(64, 64);
    return picture;
}

} // namespace quorvik::service
