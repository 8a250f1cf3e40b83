/*
 * Turns JSON text into a ServicesSettings value and logs faults instead of passing them on as
 * failures. Load hands the file's text to Parse, which insists on an object at the root, and Read
 * then goes through the four sections. ReadSection runs a table of field readers over each
 * section, so one bad field does not stop the others. Current and SetCurrent share a single
 * process-wide value.
 */
#include "services/ServicesSettings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/data/FieldTable.h"
#include "engine/data/JsonText.h"
#include "engine/log/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/TextFile.h"
#include "engine/text/ShortText.h"

namespace Orvane::SDK {
namespace {

using nlohmann::json;

constexpr std::size_t EVENT_TOKEN_LENGTH = 6;

// Compares with plain character ranges, so the result does not depend on the locale: "abc123"
// passes, while "ABC123" and "abc12" do not.
bool IsEventToken(const std::string& text) {
    if (text.size() != EVENT_TOKEN_LENGTH) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void Complain(const std::string& origin, const std::string& field, const std::string& what) {
    // The field may be an unknown key taken straight from the file, so it goes through ShortText
    // before it is logged.
    Log::Error("Services settings {}: \"{}\" {}; it is left empty", origin, ShortText::Of(field),
               what);
}

// A token the attribution service issued for one event.
std::string ReadEventToken(const FieldReader& reader, std::string_view field) {
    const json& value = reader.At(field);
    // The type test has to come first: get<std::string>() on a number or null throws the JSON
    // library's own exception, which ReadSection does not catch.
    if (!value.is_string() || !IsEventToken(value.get<std::string>()))
        reader.Fail(field, "must be six lowercase letters or digits");
    return value.get<std::string>();
}

// Reads the section `name` by its table; each fault is one error line and leaves that setting
// as it was.
template <typename Section>
void ReadSection(const FieldReader& root, const std::string& name, const FieldTable<Section>& table,
                 Section& into, const std::string& origin) {
    const json* object = root.Find(name);
    // A missing or mistyped section gives one error line for the whole section, not one for each
    // of its fields, and all its settings keep their defaults.
    if (!object) return Complain(origin, name, "is missing");
    if (!object->is_object()) return Complain(origin, name, "is not an object");
    const FieldReader reader(*object, name);
    for (const auto& entry : table) {
        // The try block is inside the loop so that a fault ends only its own entry. Only
        // FieldReader::Fault is caught; another exception type would leave ReadSection.
        try {
            entry(reader, into);
        } catch (const FieldReader::Fault& fault) {
            Complain(origin, fault.field, fault.problem);
        }
    }
    // Unknown keys are only reported, which makes a misspelt name visible; the settings already
    // read stay in place.
    for (const std::string& key : reader.UnknownFields())
        Complain(origin, reader.PathOf(key), "is not a known setting");
}

FieldTable<ServicesSettings::AdMediation> AdMediationFields() {
    using A = ServicesSettings::AdMediation;
    const auto text = Fields::Rule(&FieldReader::Text);
    // Each entry ties a JSON key to the member it fills. A new setting needs an entry here, or its
    // key is reported as unknown and the member stays empty.
    return {Fields::Of("androidAppKey", &A::androidAppKey, text),
            Fields::Of("iosAppKey", &A::iosAppKey, text),
            Fields::Of("bannerAdUnitIdAndroid", &A::bannerAdUnitIdAndroid, text),
            Fields::Of("bannerAdUnitIdIos", &A::bannerAdUnitIdIos, text),
            Fields::Of("interstitialAdUnitIdAndroid", &A::interstitialAdUnitIdAndroid, text),
            Fields::Of("interstitialAdUnitIdIos", &A::interstitialAdUnitIdIos, text),
            Fields::Of("rewardedAdUnitIdAndroid", &A::rewardedAdUnitIdAndroid, text),
            Fields::Of("rewardedAdUnitIdIos", &A::rewardedAdUnitIdIos, text)};
}

FieldTable<ServicesSettings::Attribution> AttributionFields() {
    using A = ServicesSettings::Attribution;
    // Only these two words are mapped to a value; the default environment set in the struct is
    // what remains after a fault.
    auto environment = [](const FieldReader& reader, std::string_view field) {
        return reader.Choice<Sdk::AttributionEnvironment>(
            field, {{"sandbox", Sdk::AttributionEnvironment::Sandbox},
                    {"production", Sdk::AttributionEnvironment::Production}});
    };
    return {Fields::Of("appToken", &A::appToken, Fields::Rule(&FieldReader::Text)),
            Fields::Of("environment", &A::environment, environment)};
}

FieldTable<ServicesSettings::Social> SocialFields() {
    return {
        Fields::Of("appId", &ServicesSettings::Social::appId, Fields::Rule(&FieldReader::Text))};
}

FieldTable<OrvaneAdjustEventTokens> EventTokenFields() {
    using T = OrvaneAdjustEventTokens;
    FieldTable<T> table{
        Fields::Of("INTERSTITIAL_CLICKED", &T::INTERSTITIAL_CLICKED, ReadEventToken),
        Fields::Of("REWARDED_CLICKED", &T::REWARDED_CLICKED, ReadEventToken),
        Fields::Of("LEVEL_STARTED", &T::LEVEL_STARTED, ReadEventToken),
        Fields::Of("LEVEL_COMPLETED", &T::LEVEL_COMPLETED, ReadEventToken)};
    // The keys count from 1 and the array from 0, so "LEVEL_COMPLETED_1" fills element 0. The
    // lambda must capture level by value, because it runs after this loop has ended.
    for (int level = 1; level <= T::LTV_LEVELS; ++level)
        table.emplace_back([level](const FieldReader& reader, T& into) {
            into.LEVEL_COMPLETED_N[static_cast<std::size_t>(level - 1)] =
                ReadEventToken(reader, "LEVEL_COMPLETED_" + std::to_string(level));
        });
    return table;
}

ServicesSettings Read(const json& document, const std::string& origin) {
    ServicesSettings settings;
    const FieldReader root(document, "");
    ReadSection(root, "adMediation", AdMediationFields(), settings.adMediation, origin);
    ReadSection(root, "attribution", AttributionFields(), settings.attribution, origin);
    ReadSection(root, "social", SocialFields(), settings.social, origin);
    ReadSection(root, "eventTokens", EventTokenFields(), settings.eventTokens, origin);
    return settings;
}

// The static inside the function is created on first use, so it does not depend on the
// initialization order of other globals. The optional tells settings not chosen yet from settings
// that are merely empty.
std::optional<ServicesSettings>& CurrentSettings() {
    static std::optional<ServicesSettings> current;
    return current;
}

}  // namespace

std::filesystem::path ServicesSettings::DefaultFile() { return Assets::File("services.json"); }

ServicesSettings ServicesSettings::Load(const std::filesystem::path& file) {
    TextFile::Read read = TextFile::Load(file);
    if (!read.ok) {
        Log::Error("Services settings {} {}; every app key, ad unit, token and id is left empty",
                   file.string(), read.error);
        return {};
    }
    return Parse(read.text, file.string());
}

ServicesSettings ServicesSettings::Parse(std::string_view text, const std::string& origin) {
    JsonText::Parsed parsed = JsonText::Parse(text);
    if (!parsed.error.empty()) {
        Log::Error(
            "Services settings {} is not valid JSON ({}); every app key, ad unit, token and id "
            "is left empty",
            origin, parsed.error);
        return {};
    }
    const json& root = parsed.value;
    // Text such as "[1, 2]" is valid JSON but has no named sections, so it is turned away before
    // Read looks for them.
    if (!root.is_object()) {
        Log::Error(
            "Services settings {} is not a JSON object; every app key, ad unit, token and "
            "id is left empty",
            origin);
        return {};
    }
    return Read(root, origin);
}

const ServicesSettings& ServicesSettings::Current() {
    std::optional<ServicesSettings>& current = CurrentSettings();
    // The result of a failed load is stored too, so the file is not read again and its error is
    // not logged at each call.
    if (!current) current = Load(DefaultFile());
    return *current;
}

void ServicesSettings::SetCurrent(ServicesSettings settings) {
    // Assigns into the same static object that Current returns, so a reference obtained from
    // Current earlier shows the new values.
    CurrentSettings() = std::move(settings);
}

}  // namespace Orvane::SDK
