#pragma once

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

namespace engine {

// A template whose root carries a T (a level template with its Level, an effect with its
// particle system). Data gives it as a template's asset path; loading checks the root.
template <class T>
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(Ref<Template> t) : _template(std::move(t)) {}

  Template* Get() const { return _template.Get(); }
  const Ref<Template>& AsRef() const { return _template; }
  explicit operator bool() const { return static_cast<bool>(_template); }
  bool operator==(const TemplateRef& other) const { return _template == other._template; }

 private:
  Ref<Template> _template;
};

template <class T>
struct FieldCodec<TemplateRef<T>> {
  static bool Read(TemplateRef<T>& out, const Json& j, FieldContext& ctx, const std::string& p) {
    Ref<Template> t;
    if (!FieldCodec<Ref<Template>>::Read(t, j, ctx, p)) return false;
    if (t && !t->RootHasComponent(T::StaticType())) {
      ctx.Error(p, "the template '" + t->AssetPath() + "' has no " + T::StaticType().Name() +
                       " on its root object");
      return false;
    }
    out = TemplateRef<T>(std::move(t));
    return true;
  }
  static Json Write(const TemplateRef<T>& v, FieldContext& ctx) {
    return FieldCodec<Ref<Template>>::Write(v.AsRef(), ctx);
  }
};

}  // namespace engine
