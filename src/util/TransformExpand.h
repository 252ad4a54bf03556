#pragma once
// Helpers on transforms: search below a node, the child list, the local reset and the UI view.
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace host {

class TransformExpand {
 public:
  // The component of type T (or the transform, for a transform type) of the node called, or at the
  // path, targetName below parentTrans. Each node's direct children are asked before the search
  // descends into the first of them, and inactive nodes count. A missing node or component writes
  // a null-reference error straight to the engine log, whatever the log facade's switch, and gives
  // none; nothing is raised.
  template <class T>
  static T* FindRecursion(engine::Transform& parentTrans, std::string_view targetName) {
    engine::SceneObject* node = Search(parentTrans.Owner(), targetName);
    T* found = nullptr;
    if (node) {
      if constexpr (std::is_base_of_v<engine::Transform, T>)
        found = dynamic_cast<T*>(&node->GetTransform());
      else
        found = node->GetComponent<T>();
    }
    if (!found) ReportMissing(parentTrans, targetName, node != nullptr);
    return found;
  }
  static std::vector<engine::Transform*> GetChildArray(engine::Transform& t);
  // Local position zero, rotation identity, scale one.
  static engine::Transform& LocalReset(engine::Transform& t);
  // The transform as a UI rectangle; none for a plain transform and for none.
  static engine::RectTransform* GetRect(engine::Transform* trans);

 private:
  static engine::SceneObject* Search(const engine::SceneObject& node, std::string_view targetName);
  static void ReportMissing(const engine::Transform& parentTrans, std::string_view targetName, bool nodeFound);
};

}  // namespace host
