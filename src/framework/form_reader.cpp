/*
 * Turns a parsed definition tree into live components on a form. The root node's properties go
 * onto the form itself. Each child node creates a registered class owned by the form and named as
 * in the definition. Every error carries the definition line it came from. Components stay in
 * loading mode until the whole tree is applied, then Loaded runs on the form and afterwards on
 * each created component.
 */
#include "framework/form_reader.h"

#include "framework/class_registry.h"
#include "framework/form.h"

namespace tessalo {

namespace {

void ApplyProperties(TForm& form, TComponent& component, const form::ObjectNode& node) {
  for (const form::Property& property : node.properties) {
    const PropertyInfo* info = component.Properties().Find(property.name);
    if (info == nullptr) {
      throw EFormReadError(property.line, "unknown property '" + property.name + "' of " +
                                              node.name + ": " + node.className);
    }
    // An event property takes an identifier naming a handler published on the form, and receives a
    // copy of that handler.
    if (info->kind == PropertyKind::Event) {
      if (property.value.kind != form::Value::Kind::Ident) {
        throw EFormReadError(property.line, "event '" + property.name + "' needs a handler name");
      }
      const TNotifyEvent* handler = form.FindHandler(property.value.text);
      if (handler == nullptr) {
        throw EFormReadError(property.line, "handler '" + property.value.text + "' not found");
      }
      info->setEvent(*handler);
      continue;
    }
    // Every other kind of property goes through AssignProperty, and its EPropertyError is thrown
    // again with the property's line.
    try {
      AssignProperty(*info, property.value);
    } catch (const EPropertyError& error) {
      throw EFormReadError(property.line, error.what());
    }
  }
}

// Works depth first: each child is created, named, parented and given its properties before its
// own children are built.
void CreateChildren(TForm& form, TWinControl* parent, const form::ObjectNode& node,
                    std::vector<TComponent*>& created) {
  for (const form::ObjectNode& child : node.children) {
    // Names are checked across the whole form, since every created component is owned by the form.
    if (form.FindComponent(child.name) != nullptr) {
      throw EFormReadError(child.line, "a component named '" + child.name + "' already exists");
    }
    TComponent* component = ClassRegistry().Create(child.className, &form);
    if (component == nullptr) {
      throw EFormReadError(child.line, "class " + child.className + " not found");
    }
    component->SetName(child.name);
    component->BeginLoading();
    // Recorded here so ApplyFormDefinition can call Loaded on it once the whole tree exists.
    created.push_back(component);
    auto* control = dynamic_cast<TControl*>(component);
    if (control != nullptr && parent != nullptr) {
      control->SetParent(parent);
    }
    ApplyProperties(form, *component, child);
    auto* container = dynamic_cast<TWinControl*>(component);
    // A child that is not a TWinControl passes its parent on, so controls nested under it are
    // parented to the nearest container above.
    CreateChildren(form, container != nullptr ? container : parent, child, created);
  }
}

}  // namespace

EFormReadError::EFormReadError(int line, const std::string& message)
    : std::runtime_error("Form definition, line " + std::to_string(line) + ": " + message),
      line_(line) {}

void ApplyFormDefinition(TForm& form, const form::ObjectNode& root) {
  // The definition's root class must be exactly the form's own class.
  if (std::string_view(root.className) != form.ClassName()) {
    throw EFormReadError(root.line,
                         "the definition is of " + root.className + ", not of " + form.ClassName());
  }
  form.SetName(root.name);
  form.BeginLoading();
  std::vector<TComponent*> created;
  ApplyProperties(form, form, root);
  CreateChildren(form, &form, root, created);
  // The form's Loaded runs first, then each child's in creation order, which puts parents before
  // their own children.
  form.Loaded();
  for (TComponent* component : created) {
    component->Loaded();
  }
}

void ReadFormDefinition(TForm& form, std::string_view text) {
  ApplyFormDefinition(form, form::ParseFormDefinition(text));
}

}  // namespace tessalo
