/*
 * Registers the test types with the engine, listing their data fields and callable methods under
 * the names that JSON files use, and defines the Gadget methods that need more than the header
 * includes. Members absent from the lists, such as Counter::hits and Gadget::calls, are run-time
 * state and not data.
 */
#include "DataTestTypes.h"

#include "engine/data/Instantiate.h"

namespace datatest {

// Being static, this outlives the world of a single test, so a test that uses it must clear it
// before and after.
engine::Ref<Manager> Manager::instance;

SKEETER_DESCRIBE_RECORD(Step) {
  r.Field("move", &Step::move).Field("label", &Step::label);
}

SKEETER_REGISTER(Counter) {
  t.Field("start", &Counter::start)
      .Field("next", &Counter::next)
      .Field("spawn", &Counter::spawn)
      .Field("owner", &Counter::owner)
      .Field("list", &Counter::list);
}

void Gadget::SetBuddy(engine::Object* v) {
  // A dynamic_cast of null gives null, so a null argument is recorded as "SetBuddy:none".
  auto* o = dynamic_cast<engine::GameObject*>(v);
  auto* c = dynamic_cast<engine::Component*>(v);
  auto* a = dynamic_cast<engine::Asset*>(v);
  std::string what = o   ? o->Name()
                     : c ? c->Name() + ":" + c->GetType().Name()
                     : a ? a->AssetPath()
                         : "none";
  calls.push_back("SetBuddy:" + what);
}

void Gadget::Spawn() {
  // With no template set, the call does nothing.
  if (spawn) engine::Instantiate(*spawn);
}

SKEETER_REGISTER(Gadget) {
  t.Field("flag", &Gadget::flag)
      .Field("count", &Gadget::count)
      .Field("ratio", &Gadget::ratio)
      .Field("label", &Gadget::label)
      .Field("mood", &Gadget::mood)
      .Field("size", &Gadget::size)
      .Field("offset", &Gadget::offset)
      .Field("bounds", &Gadget::bounds)
      .Field("turn", &Gadget::turn)
      .Field("tint", &Gadget::tint)
      .Field("mask", &Gadget::mask)
      .Field("buddy", &Gadget::buddy)
      .Field("anchor", &Gadget::anchor)
      .Field("peer", &Gadget::peer)
      .Field("counter", &Gadget::counter)
      .Field("spawn", &Gadget::spawn)
      .Field("gadgetTemplate", &Gadget::gadgetTemplate)
      .Field("numbers", &Gadget::numbers)
      .Field("steps", &Gadget::steps)
      .Field("main", &Gadget::main)
      .Field("onUse", &Gadget::onUse)
      .Method("Ping", &Gadget::Ping)
      .Method("SetFlag", &Gadget::SetFlag)
      .Method("SetCount", &Gadget::SetCount)
      .Method("SetRatio", &Gadget::SetRatio)
      .Method("SetLabel", &Gadget::SetLabel)
      .Method("SetBuddy", &Gadget::SetBuddy)
      .Method("DestroySelf", &Gadget::DestroySelf)
      .Method("Spawn", &Gadget::Spawn);
}

SKEETER_REGISTER(Fussy) {}

SKEETER_REGISTER(Manager) {}

}  // namespace datatest
