/*
 * Turns plans into live objects. CreateRoot makes objects and components, fills _paths, and queues
 * in _fields, _overrides and _placed the work that may need references; Wire then does that work.
 * A placed template that is not a model gets its own builder and context, whose paths fall back to
 * those of the placing file, and waits for the placing builder's Wire. The queues point into the
 * plans, so these must stay alive and unmoved until Wire has run.
 */
#include "engine/data/PlanBuilder.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Template.h"

namespace engine {

PlanBuilder::PlanBuilder(World& world, LoadContext& ctx) : _world(world), _ctx(ctx) {
  // The context now points into this builder, so it must not resolve object paths once the builder
  // is gone.
  _ctx.SetPaths(&_paths);
}

// Defined here because destroying _placed needs the full LoadContext type, which the header only
// declares.
PlanBuilder::~PlanBuilder() = default;

GameObject* PlanBuilder::BuildTemplate(const Template& original, Transform* parent) {
  World& world = original.Assets().GetWorld();
  auto batch = world.DeferActivation();
  LoadContext ctx(original.Assets(), original.AssetPath());
  ctx.SetQuiet(original.ErrorsReported());
  PlanBuilder builder(world, ctx);
  GameObject* root = builder.CreateRoot(original.Root(), parent);
  builder.Wire();
  // Marked only after Wire, so the first build logs the errors of both passes.
  original.MarkErrorsReported();
  return root;
}

GameObject* PlanBuilder::CreateRoot(const ObjectPlan& plan, Transform* parent) {
  return CreateTree(plan, parent, plan.DeclaredName());
}

GameObject* PlanBuilder::CreateTree(const ObjectPlan& plan, Transform* parent,
                                    const std::string& path) {
  if (plan.nested) return CreateInstance(plan, parent, path);
  GameObject* object = _world.CreateObject(plan.props.name.value_or("GameObject"), parent);
  _paths.Add(path, *object);
  ApplyProps(*object, plan.props);
  AddComponents(*object, plan.components);
  CreateChildren(*object, plan, path);
  if (plan.props.active) object->SetActive(*plan.props.active);
  return object;
}

GameObject* PlanBuilder::CreateInstance(const ObjectPlan& plan, Transform* parent,
                                        const std::string& path) {
  GameObject* root = BuildPlaced(*plan.nested, parent);
  if (!root) return nullptr;
  // Runs before the file's own children are made, so an object of the template keeps its path when
  // an added child has the same name.
  _paths.AddTree(path, *root);
  ApplyProps(*root, plan.props);
  // Also ahead of CreateChildren, so objects the file adds below a model are not given the spread
  // layer.
  if (plan.nested->IsModel()) SpreadModelLayer(*root, plan.props, parent);
  AddComponents(*root, plan.components);
  CreateChildren(*root, plan, path);
  // Overrides wait for Wire; applied now, their values could be overwritten when the template's
  // own fields are read.
  for (const OverridePlan& o : plan.overrides) _overrides.emplace_back(root, &o);
  if (plan.props.active) root->SetActive(*plan.props.active);
  return root;
}

// Pass one of a placed template; its fields wait for this file's Wire(), so they may name
// objects of the file. Models build their own tree and refer to nothing outside.
GameObject* PlanBuilder::BuildPlaced(const Template& original, Transform* parent) {
  if (original.IsModel()) return original.Build(parent);
  // Context and builder hold each other's addresses, the context through the builder's _paths. On
  // the heap they stay put when _placed grows and moves its entries.
  auto ctx = std::make_unique<LoadContext>(original.Assets(), original.AssetPath());
  ctx->SetQuiet(original.ErrorsReported());
  auto builder = std::make_unique<PlanBuilder>(_world, *ctx);
  builder->_paths.SetOuter(&_paths);
  GameObject* root = builder->CreateRoot(original.Root(), parent);
  _placed.push_back({&original, std::move(ctx), std::move(builder)});
  return root;
}

// A model's nodes carry no layer of their own, so they take the one the instance is given, or
// else the one of the object it is placed under: a model on the mosquito's layer is culled,
// hit and seen as the mosquito.
void PlanBuilder::SpreadModelLayer(GameObject& root, const ObjectProps& props, Transform* parent) {
  // With layer 4 in the props the tree gets 4; with none, under a parent on layer 9, it gets 9;
  // with neither, it takes the root's own layer.
  int layer = props.layer ? *props.layer : parent ? parent->GetGameObject().Layer() : root.Layer();
  SetLayerOfTree(root.GetTransform(), layer);
}

void PlanBuilder::SetLayerOfTree(Transform& top, int layer) {
  top.GetGameObject().SetLayer(layer);
  for (size_t i = 0; i < top.ChildCount(); ++i) SetLayerOfTree(*top.GetChild(i), layer);
}

void PlanBuilder::CreateChildren(GameObject& object, const ObjectPlan& plan,
                                 const std::string& path) {
  for (const ObjectPlan& child : plan.children) {
    CreateTree(child, &object.GetTransform(), path + "/" + child.DeclaredName());
  }
}

void PlanBuilder::AddComponents(GameObject& object, const std::vector<ComponentPlan>& plans) {
  for (const ComponentPlan& plan : plans) {
    std::unique_ptr<Object> made = plan.type->Create();
    if (!dynamic_cast<Component*>(made.get())) {
      _ctx.Error(plan.pointer, "could not make a " + plan.type->Name());
      continue;
    }
    std::unique_ptr<Component> component(static_cast<Component*>(made.release()));
    Component* added = object.AddComponent(std::move(component));
    if (!added) continue;
    if (plan.enabled) added->SetEnabled(*plan.enabled);
    _fields.emplace_back(added, &plan);
  }
}

// Leaves `active` alone; the callers apply it last, after the object's other changes.
void PlanBuilder::ApplyProps(GameObject& object, const ObjectProps& props) {
  if (props.name) object.SetName(*props.name);
  if (props.tag) object.SetTag(*props.tag);
  if (props.layer) object.SetLayer(*props.layer);
  Transform& t = object.GetTransform();
  if (props.position) t.SetLocalPosition(*props.position);
  if (props.rotation) t.SetLocalRotation(*props.rotation);
  if (props.scale) t.SetLocalScale(*props.scale);
}

void PlanBuilder::ReadFields(Component& component, const ComponentPlan& plan) {
  void* owner = static_cast<Object*>(&component);
  for (const FieldPlan& f : plan.fields) f.field->read(owner, *f.value, _ctx, f.pointer);
  // Comes after the listed fields are read, so the check sees their new values. A component
  // changed by an override goes through it again.
  component.ValidateData(_ctx, plan.pointer);
}

void PlanBuilder::ApplyOverride(GameObject& instance, const OverridePlan& plan) {
  Transform* target =
      plan.path.empty() ? &instance.GetTransform() : instance.GetTransform().Find(plan.path);
  if (!target) {
    _ctx.Error(plan.pointer, "no object '" + plan.path + "' in the template instance");
    return;
  }
  GameObject& object = target->GetGameObject();
  ApplyProps(object, plan.props);
  for (const ComponentPlan& c : plan.components) {
    Component* component = object.GetComponent(*c.type);
    if (!component) {
      _ctx.Error(c.pointer, fmt::format("'{}' has no {} to change", object.Name(), c.type->Name()));
      continue;
    }
    if (c.enabled) component->SetEnabled(*c.enabled);
    ReadFields(*component, c);
  }
  if (plan.props.active) object.SetActive(*plan.props.active);
}

void PlanBuilder::Wire() {
  // Templates go first so that this file's overrides land on top: a field the template sets to 1
  // and an override sets to 3 ends as 3. Templates placed inside templates are wired the same way,
  // innermost first.
  for (Placed& placed : _placed) {
    placed.builder->Wire();
    placed.original->MarkErrorsReported();
  }
  _placed.clear();
  for (auto& [instance, plan] : _overrides) ApplyOverride(*instance, *plan);
  for (auto& [component, plan] : _fields) ReadFields(*component, *plan);
  _overrides.clear();
  _fields.clear();
}

}  // namespace engine
