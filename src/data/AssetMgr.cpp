// Loading bundle templates into objects under the asset manager; a failed load is logged and still reported done.
#include "data/AssetMgr.h"

#include <exception>

#include "data/AssetBundleInfo.h"
#include "data/BundleContent.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

// Turns a template in a downloaded bundle into a scene object and keeps it findable by name.
// LoadAsset starts a routine that opens the bundle, reads the template and hands it to Adopt, with
// a frame's wait between the steps. Adopt creates the object, lets the factory registered for its
// kind build the component, and then puts the object in _prefab, replacing an earlier one of the
// same name.
AssetMgr* AssetMgr::instance = nullptr;

void AssetMgr::Awake() { instance = this; }

void AssetMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The map is created on first use, so a kind can be registered during static initialisation,
// whichever source file is initialised first.
std::map<std::string, AssetMgr::Factory>& AssetMgr::Factories() {
    static std::map<std::string, Factory> f;
    return f;
}

void AssetMgr::RegisterTemplateKind(const std::string& component, Factory factory) {
    Factories()[component] = std::move(factory);
}

void AssetMgr::UnregisterTemplateKind(const std::string& component) { Factories().erase(component); }

std::string AssetMgr::BundlePath(const std::string& bundleName) {
    return engine::Paths::PersistentDataPath() + "/" + bundleName + ".ba";
}

engine::Object* AssetMgr::FindPrefab(const std::string& name) const {
    for (engine::Object* o : _prefab)
        if (o && !o->IsDestroyed() && o->name == name) return o;
    return nullptr;
}

void AssetMgr::LoadAsset(const std::string& bundleName, const std::string& prefabName, std::function<void()> cb) {
    if (!IsActiveAndEnabled()) {
        // An inactive manager cannot wait for frames; the caller must still hear that this load is over.
        engine::Log::Error("Failed to load AssetBundle! -> " + bundleName + ": the asset manager is inactive");
        if (cb) cb();
        return;
    }
    (void)StartRoutine(LoadAssetRoutine(bundleName, prefabName, cb));
}

// The arguments are taken by value because the routine goes on after LoadAsset has returned, when
// references to the caller's strings could be dangling.
engine::Routine AssetMgr::LoadAssetRoutine(std::string bundleName, std::string prefabName, std::function<void()> cb) {
    std::string error;
    std::unique_ptr<Bundle> bundle;
    // The name becomes part of a file path, so it is checked before the path is built. A rejected
    // name takes the same failure path as a bundle that cannot be opened.
    if (IsSafeBundleName(bundleName)) bundle = Bundle::OpenFile(BundlePath(bundleName), error);
    else error = "unsafe bundle name \"" + bundleName + "\"";
    co_await engine::NextFrame();
    if (!bundle) {
        engine::Log::Error("Failed to load AssetBundle! -> " + error);
    } else {
        BundleTemplate content;
        bool loaded = bundle->LoadTemplate(prefabName, content, error);
        co_await engine::NextFrame();
        if (!loaded) engine::Log::Error("Failed to load template -> " + bundleName + ": " + error);
        else Adopt(bundleName, prefabName, std::move(content));
        // The sprites made from the bundle keep their own pixels; the archive itself can go.
        bundle.reset();
    }
    if (cb) cb();
}

void AssetMgr::Adopt(const std::string& bundleName, const std::string& prefabName, BundleTemplate content) {
    engine::Object* obj = engine::Object::Create(prefabName, gameObject());
    auto* holder = obj->AddComponent<BundleContent>();
    holder->bundleName = bundleName;
    holder->content = std::move(content);
    // Refers to the holder's copy because content has just been moved from. The factory also
    // receives that copy, which stays with the object.
    const std::string& kind = holder->content.desc.component;
    if (!kind.empty()) {
        auto it = Factories().find(kind);
        if (it == Factories().end()) {
            engine::Log::Warning("No component for bundle template -> " + prefabName + " (" + kind + ")");
        } else {
            // A factory that throws a standard exception must not end the routine, or the caller's
            // callback would never run. The object stays registered with its BundleContent.
            try {
                it->second(*obj, holder->content);
            } catch (const std::exception& e) {
                engine::Log::Error("Bundle template failed -> " + prefabName + ": " + e.what());
            }
        }
    }
    // The new object takes over the old one's slot, keeping one entry per template name; it is
    // appended only when no slot matches.
    for (auto& p : _prefab) {
        if (p && p->name == prefabName) {
            engine::Object::Destroy(p);
            p = obj;
            return;
        }
    }
    _prefab.push_back(obj);
}
