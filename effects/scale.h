// A marker component with no settings and no behaviour; its hooks are empty.
#pragma once

#include <string_view>

#include "platform/component.h"

class Scale : public platform::Component {
 public:
  std::string_view Kind() const override { return "Scale"; }

 protected:
  void Start() override;
  void Update() override;
};
