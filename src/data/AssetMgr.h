// The asset manager: loads named templates from downloaded bundles and keeps the objects made from them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/Bundle.h"
#include "engine/core/Component.h"

class MoreGameCtrl;

class AssetMgr : public engine::Component {
public:
    static AssetMgr* instance;

    // The objects made from loaded templates, one per template name, children of this manager's object.
    std::vector<engine::Object*> _prefab;

    // Builds the component of a template kind (the manifest's "component") on the object made for it.
    // Registered by the code that owns that component; a template of an unregistered kind still gets its
    // object, carrying a BundleContent.
    using Factory = std::function<void(engine::Object& obj, const BundleTemplate& content)>;
    static void RegisterTemplateKind(const std::string& component, Factory factory);
    static void UnregisterTemplateKind(const std::string& component);

    // The MoreGameCtrl of the loaded "MoreGameCtrl" object, or null when no bundle brought one.
    // (A template so that this folder needs no knowledge of the other-games list.)
    template <class T = MoreGameCtrl>
    T* moreGameCtrl() const {
        engine::Object* o = FindPrefab("MoreGameCtrl");
        return o ? o->GetComponent<T>() : nullptr;
    }
    engine::Object* FindPrefab(const std::string& name) const;

    // Loads template prefabName from "<persistent>/<bundleName>.ba" over the next frames and calls cb when
    // done, whether it worked or not.
    void LoadAsset(const std::string& bundleName, const std::string& prefabName, std::function<void()> cb);

    // The file of a downloaded bundle.
    static std::string BundlePath(const std::string& bundleName);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine LoadAssetRoutine(std::string bundleName, std::string prefabName, std::function<void()> cb);
    void Adopt(const std::string& bundleName, const std::string& prefabName, BundleTemplate content);
    static std::map<std::string, Factory>& Factories();
};
