/*
 * Walks the scene tree below a node and reports lookups that fail. FindRecursion in the header
 * calls Search and then, if no node or no fitting component came back, ReportMissing.
 */
#include "TransformExpand.h"

#include <string>

#include "platform/engine/EngineLog.h"

namespace host {

engine::SceneObject* TransformExpand::Search(const engine::SceneObject& node, std::string_view targetName) {
  if (engine::SceneObject* child = node.FindChild(targetName)) return child;
  // Each child's whole subtree is searched before the next child, so a match deep below the first
  // child wins over a shallower one below the second.
  for (const auto& child : node.Children())
    if (engine::SceneObject* found = Search(*child, targetName)) return found;
  return nullptr;
}

void TransformExpand::ReportMissing(const engine::Transform& parentTrans, std::string_view targetName, bool nodeFound) {
  const std::string target(targetName);
  const std::string& parent = parentTrans.Owner().Name();
  engine::EngineLog::Write(
      engine::LogLevel::Error,
      nodeFound ? "Null reference: \"" + target + "\" below \"" + parent + "\" has no component of the type asked for"
                : "Null reference: no \"" + target + "\" below \"" + parent + "\"",
      &parentTrans.Owner());
}

std::vector<engine::Transform*> TransformExpand::GetChildArray(engine::Transform& t) {
  std::vector<engine::Transform*> children;
  children.reserve(t.Owner().Children().size());
  for (const auto& child : t.Owner().Children()) children.push_back(&child->GetTransform());
  return children;
}

engine::Transform& TransformExpand::LocalReset(engine::Transform& t) {
  t.LocalReset();
  return t;
}

engine::RectTransform* TransformExpand::GetRect(engine::Transform* trans) {
  // A dynamic_cast of a null pointer gives null, so no check is needed.
  return dynamic_cast<engine::RectTransform*>(trans);
}

}  // namespace host
