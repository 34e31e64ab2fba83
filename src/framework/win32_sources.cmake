# The Win32 window framework.
add_library(framework STATIC
  application.cpp
  class_registry.cpp
  component.cpp
  control.cpp
  form.cpp
  form_reader.cpp
  graphics.cpp
  hint_registry.cpp
  properties.cpp
  controls/buttons.cpp
  controls/edits.cpp
  controls/image.cpp
  controls/label.cpp
  controls/page_control.cpp
  controls/panels.cpp
  controls/progress_bar.cpp
  controls/scroll_box.cpp
  controls/spin_edit.cpp
  controls/status_bar.cpp
)
target_include_directories(framework PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(framework PUBLIC framework_definition framework_layout framework_picture
  comctl32 ole32 msimg32 gdi32 user32 shell32 uuid)
