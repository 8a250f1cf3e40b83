#include "services/ServicesSettings.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/data/JsonText.h"
#include "engine/log/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/TextFile.h"
#include "engine/text/ShortText.h"

namespace Orvane::SDK {
namespace {

using nlohmann::json;

constexpr std::size_t EVENT_TOKEN_LENGTH = 6;

bool IsEventToken(const std::string& text) {
    if (text.size() != EVENT_TOKEN_LENGTH) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Reads the texts of one section; each fault is one error line and leaves the fallback.
class SectionReader {
public:
    SectionReader(const json& root, std::string section, const std::string& origin)
        : section_(std::move(section)), origin_(origin) {
        auto found = root.find(section_);
        if (found == root.end())
            Complain(section_, "is missing");
        else if (!found->is_object())
            Complain(section_, "is not an object");
        else
            object_ = &*found;
    }

    // A text that must not be empty.
    void Text(std::string_view key, std::string& into) {
        const json* value = Find(key);
        if (!value) return;
        if (!value->is_string() || value->get<std::string>().empty()) {
            Complain(PathOf(key), "must be a text that is not empty");
            return;
        }
        into = value->get<std::string>();
    }

    void EventToken(std::string_view key, std::string& into) {
        const json* value = Find(key);
        if (!value) return;
        if (!value->is_string() || !IsEventToken(value->get<std::string>())) {
            Complain(PathOf(key), "must be six lowercase letters or digits");
            return;
        }
        into = value->get<std::string>();
    }

    void Environment(std::string_view key, Sdk::AttributionEnvironment& into) {
        const json* value = Find(key);
        if (!value) return;
        if (*value == "sandbox")
            into = Sdk::AttributionEnvironment::Sandbox;
        else if (*value == "production")
            into = Sdk::AttributionEnvironment::Production;
        else
            Complain(PathOf(key), "must be \"sandbox\" or \"production\"");
    }

    // Names every key of the section that nothing read: a misspelt setting.
    void Finish() const {
        if (!object_) return;
        for (const auto& [key, value] : object_->items())
            if (!read_.contains(key)) Complain(PathOf(key), "is not a known setting");
    }

private:
    const json* Find(std::string_view key) {
        if (!object_) return nullptr;
        read_.emplace(key);
        auto found = object_->find(key);
        if (found == object_->end()) {
            Complain(PathOf(key), "is missing");
            return nullptr;
        }
        return &*found;
    }
    std::string PathOf(std::string_view key) const { return section_ + "." + std::string(key); }
    void Complain(const std::string& field, const std::string& what) const {
        Log::Error("Services settings {}: \"{}\" {}; it is left empty", origin_,
                   ShortText::Of(field), what);
    }

    std::string section_;
    const std::string& origin_;
    const json* object_ = nullptr;
    std::set<std::string, std::less<>> read_;
};

ServicesSettings Read(const json& root, const std::string& origin) {
    ServicesSettings settings;
    SectionReader ads(root, "adMediation", origin);
    ads.Text("androidAppKey", settings.adMediation.androidAppKey);
    ads.Text("iosAppKey", settings.adMediation.iosAppKey);
    ads.Text("bannerAdUnitIdAndroid", settings.adMediation.bannerAdUnitIdAndroid);
    ads.Text("bannerAdUnitIdIos", settings.adMediation.bannerAdUnitIdIos);
    ads.Text("interstitialAdUnitIdAndroid", settings.adMediation.interstitialAdUnitIdAndroid);
    ads.Text("interstitialAdUnitIdIos", settings.adMediation.interstitialAdUnitIdIos);
    ads.Text("rewardedAdUnitIdAndroid", settings.adMediation.rewardedAdUnitIdAndroid);
    ads.Text("rewardedAdUnitIdIos", settings.adMediation.rewardedAdUnitIdIos);
    ads.Finish();

    SectionReader attribution(root, "attribution", origin);
    attribution.Text("appToken", settings.attribution.appToken);
    attribution.Environment("environment", settings.attribution.environment);
    attribution.Finish();

    SectionReader social(root, "social", origin);
    social.Text("appId", settings.social.appId);
    social.Finish();

    OrvaneAdjustEventTokens& tokens = settings.eventTokens;
    SectionReader events(root, "eventTokens", origin);
    events.EventToken("INTERSTITIAL_CLICKED", tokens.INTERSTITIAL_CLICKED);
    events.EventToken("REWARDED_CLICKED", tokens.REWARDED_CLICKED);
    events.EventToken("LEVEL_STARTED", tokens.LEVEL_STARTED);
    events.EventToken("LEVEL_COMPLETED", tokens.LEVEL_COMPLETED);
    for (int level = 1; level <= OrvaneAdjustEventTokens::LTV_LEVELS; ++level)
        events.EventToken("LEVEL_COMPLETED_" + std::to_string(level),
                          tokens.LEVEL_COMPLETED_N[static_cast<std::size_t>(level - 1)]);
    events.Finish();
    return settings;
}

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
    if (!current) current = Load(DefaultFile());
    return *current;
}

void ServicesSettings::SetCurrent(ServicesSettings settings) {
    CurrentSettings() = std::move(settings);
}

}  // namespace Orvane::SDK
