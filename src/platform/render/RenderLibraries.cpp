/*
 * Opens the shared libraries behind the drawing code and fills the function pointers that the
 * header declares. LoadRenderLibraries is the way in and runs Load under a once flag, so calls
 * after a successful one return without loading anything. Load opens the libraries first and then
 * looks up each function by name, storing it in the pointer of the same name. Code in the render
 * layer has to call LoadRenderLibraries before it uses one of these pointers.
 */
#include "RenderLibraries.h"

#include <mutex>

#include "platform/engine/SharedLibrary.h"

namespace render {
namespace {

// Handed to every open and every lookup alike, so what is given up when one of them fails is
// worded in one place.
constexpr const char* Purpose = "cannot draw";

// A function needs two entries: a pointer in the header and a line here. Without the line the code
// still compiles, but the pointer stays null and the first call through it crashes. The quoted
// text is what gets looked up, and the compiler cannot check it against the pointer beside it, so
// the two have to be changed together.
void Load() {
  // These names carry the number of the binary interface, as the run-time packages install them;
  // the plain .so names usually come with the development packages. All libraries are opened
  // before the first lookup, since ResolveFunction is given a function's name but not the library
  // that holds it.
  engine::OpenLibrary("libcairo.so.2", Purpose);
  engine::OpenLibrary("libpangocairo-1.0.so.0", Purpose);
  // The pango_fc_ functions come from this library, not from libpango or libpangocairo.
  engine::OpenLibrary("libpangoft2-1.0.so.0", Purpose);
  engine::OpenLibrary("libpango-1.0.so.0", Purpose);
  engine::OpenLibrary("libgobject-2.0.so.0", Purpose);
  engine::OpenLibrary("libfontconfig.so.1", Purpose);
  // Inside this namespace the bare name means the pointer in render, not fontconfig's own
  // function, so it can be assigned.
  engine::ResolveFunction(FcConfigAppFontAddFile, "FcConfigAppFontAddFile", Purpose);
  engine::ResolveFunction(FcConfigGetCurrent, "FcConfigGetCurrent", Purpose);
  engine::ResolveFunction(FcFreeTypeQuery, "FcFreeTypeQuery", Purpose);
  engine::ResolveFunction(FcPatternDestroy, "FcPatternDestroy", Purpose);
  engine::ResolveFunction(cairo_arc, "cairo_arc", Purpose);
  engine::ResolveFunction(cairo_clip, "cairo_clip", Purpose);
  engine::ResolveFunction(cairo_create, "cairo_create", Purpose);
  engine::ResolveFunction(cairo_destroy, "cairo_destroy", Purpose);
  engine::ResolveFunction(cairo_fill, "cairo_fill", Purpose);
  engine::ResolveFunction(cairo_font_options_create, "cairo_font_options_create", Purpose);
  engine::ResolveFunction(cairo_font_options_destroy, "cairo_font_options_destroy", Purpose);
  engine::ResolveFunction(cairo_font_options_set_antialias, "cairo_font_options_set_antialias", Purpose);
  engine::ResolveFunction(cairo_font_options_set_hint_metrics, "cairo_font_options_set_hint_metrics", Purpose);
  engine::ResolveFunction(cairo_font_options_set_hint_style, "cairo_font_options_set_hint_style", Purpose);
  engine::ResolveFunction(cairo_get_source, "cairo_get_source", Purpose);
  engine::ResolveFunction(cairo_image_surface_create, "cairo_image_surface_create", Purpose);
  engine::ResolveFunction(cairo_image_surface_create_from_png, "cairo_image_surface_create_from_png", Purpose);
  engine::ResolveFunction(cairo_image_surface_get_data, "cairo_image_surface_get_data", Purpose);
  engine::ResolveFunction(cairo_image_surface_get_format, "cairo_image_surface_get_format", Purpose);
  engine::ResolveFunction(cairo_image_surface_get_height, "cairo_image_surface_get_height", Purpose);
  engine::ResolveFunction(cairo_image_surface_get_stride, "cairo_image_surface_get_stride", Purpose);
  engine::ResolveFunction(cairo_image_surface_get_width, "cairo_image_surface_get_width", Purpose);
  engine::ResolveFunction(cairo_matrix_init, "cairo_matrix_init", Purpose);
  engine::ResolveFunction(cairo_matrix_invert, "cairo_matrix_invert", Purpose);
  engine::ResolveFunction(cairo_move_to, "cairo_move_to", Purpose);
  engine::ResolveFunction(cairo_paint, "cairo_paint", Purpose);
  engine::ResolveFunction(cairo_pattern_set_extend, "cairo_pattern_set_extend", Purpose);
  engine::ResolveFunction(cairo_pop_group_to_source, "cairo_pop_group_to_source", Purpose);
  engine::ResolveFunction(cairo_push_group, "cairo_push_group", Purpose);
  engine::ResolveFunction(cairo_rectangle, "cairo_rectangle", Purpose);
  engine::ResolveFunction(cairo_restore, "cairo_restore", Purpose);
  engine::ResolveFunction(cairo_save, "cairo_save", Purpose);
  engine::ResolveFunction(cairo_scale, "cairo_scale", Purpose);
  engine::ResolveFunction(cairo_set_matrix, "cairo_set_matrix", Purpose);
  engine::ResolveFunction(cairo_set_operator, "cairo_set_operator", Purpose);
  engine::ResolveFunction(cairo_set_source_rgb, "cairo_set_source_rgb", Purpose);
  engine::ResolveFunction(cairo_set_source_rgba, "cairo_set_source_rgba", Purpose);
  engine::ResolveFunction(cairo_set_source_surface, "cairo_set_source_surface", Purpose);
  engine::ResolveFunction(cairo_status_to_string, "cairo_status_to_string", Purpose);
  engine::ResolveFunction(cairo_surface_destroy, "cairo_surface_destroy", Purpose);
  engine::ResolveFunction(cairo_surface_flush, "cairo_surface_flush", Purpose);
  engine::ResolveFunction(cairo_surface_mark_dirty, "cairo_surface_mark_dirty", Purpose);
  engine::ResolveFunction(cairo_surface_status, "cairo_surface_status", Purpose);
  engine::ResolveFunction(cairo_surface_write_to_png_stream, "cairo_surface_write_to_png_stream", Purpose);
  engine::ResolveFunction(cairo_translate, "cairo_translate", Purpose);
  // Pango's font maps, contexts and layouts are GObjects, so they are released through this
  // function and have no free functions of their own.
  engine::ResolveFunction(g_object_unref, "g_object_unref", Purpose);
  // TextPainter reaches this one through the PANGO_FC_FONT_MAP macro, which also calls
  // pango_fc_font_map_get_type. A search for direct calls does not show that use, yet the macro
  // needs both pointers filled.
  engine::ResolveFunction(g_type_check_instance_cast, "g_type_check_instance_cast", Purpose);
  engine::ResolveFunction(pango_cairo_context_set_font_options, "pango_cairo_context_set_font_options", Purpose);
  engine::ResolveFunction(pango_cairo_font_map_new, "pango_cairo_font_map_new", Purpose);
  engine::ResolveFunction(pango_cairo_show_layout, "pango_cairo_show_layout", Purpose);
  engine::ResolveFunction(pango_cairo_update_context, "pango_cairo_update_context", Purpose);
  engine::ResolveFunction(pango_fc_font_description_from_pattern, "pango_fc_font_description_from_pattern", Purpose);
  engine::ResolveFunction(pango_fc_font_map_config_changed, "pango_fc_font_map_config_changed", Purpose);
  engine::ResolveFunction(pango_fc_font_map_get_type, "pango_fc_font_map_get_type", Purpose);
  engine::ResolveFunction(pango_font_description_copy, "pango_font_description_copy", Purpose);
  engine::ResolveFunction(pango_font_description_free, "pango_font_description_free", Purpose);
  engine::ResolveFunction(pango_font_description_from_string, "pango_font_description_from_string", Purpose);
  engine::ResolveFunction(pango_font_description_get_family, "pango_font_description_get_family", Purpose);
  engine::ResolveFunction(pango_font_description_set_absolute_size, "pango_font_description_set_absolute_size",
                          Purpose);
  engine::ResolveFunction(pango_font_description_set_family, "pango_font_description_set_family", Purpose);
  engine::ResolveFunction(pango_font_map_create_context, "pango_font_map_create_context", Purpose);
  engine::ResolveFunction(pango_layout_get_size, "pango_layout_get_size", Purpose);
  engine::ResolveFunction(pango_layout_new, "pango_layout_new", Purpose);
  engine::ResolveFunction(pango_layout_set_alignment, "pango_layout_set_alignment", Purpose);
  engine::ResolveFunction(pango_layout_set_font_description, "pango_layout_set_font_description", Purpose);
  engine::ResolveFunction(pango_layout_set_text, "pango_layout_set_text", Purpose);
  engine::ResolveFunction(pango_layout_set_width, "pango_layout_set_width", Purpose);
  engine::ResolveFunction(pango_layout_set_wrap, "pango_layout_set_wrap", Purpose);
}

}  // namespace

void LoadRenderLibraries() {
  static std::once_flag loaded;
  // When Load throws, the flag stays unset and the exception reaches the caller, so the next call
  // starts again from the first library. When several threads arrive together, one runs Load and
  // the others wait until it has finished.
  std::call_once(loaded, &Load);
}

}  // namespace render
