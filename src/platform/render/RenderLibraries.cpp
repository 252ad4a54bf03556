#include "RenderLibraries.h"

#include <dlfcn.h>

#include <mutex>
#include <stdexcept>
#include <string>

namespace render {
namespace {

// The names the libraries' packages install at run time, the development links aside.
constexpr const char* LibraryNames[] = {
    "libcairo.so.2",     "libpangocairo-1.0.so.0", "libpangoft2-1.0.so.0",
    "libpango-1.0.so.0", "libgobject-2.0.so.0",    "libfontconfig.so.1",
};

template <class Pointer>
void Resolve(Pointer& pointer, const char* name) {
  // The libraries are open: the default search finds each name in the one that defines it.
  void* symbol = dlsym(RTLD_DEFAULT, name);
  if (!symbol) throw std::runtime_error(std::string("cannot draw: no ") + name + " in cairo, pango or fontconfig");
  pointer = reinterpret_cast<Pointer>(symbol);
}

void Load() {
  // Never closed: their functions are used until the process ends. Global, so that the default
  // search below sees them.
  for (const char* name : LibraryNames)
    if (!dlopen(name, RTLD_NOW | RTLD_GLOBAL)) throw std::runtime_error(std::string("cannot draw: ") + dlerror());
  Resolve(FcConfigAppFontAddFile, "FcConfigAppFontAddFile");
  Resolve(FcConfigGetCurrent, "FcConfigGetCurrent");
  Resolve(FcFreeTypeQuery, "FcFreeTypeQuery");
  Resolve(FcPatternDestroy, "FcPatternDestroy");
  Resolve(cairo_arc, "cairo_arc");
  Resolve(cairo_clip, "cairo_clip");
  Resolve(cairo_create, "cairo_create");
  Resolve(cairo_destroy, "cairo_destroy");
  Resolve(cairo_fill, "cairo_fill");
  Resolve(cairo_font_options_create, "cairo_font_options_create");
  Resolve(cairo_font_options_destroy, "cairo_font_options_destroy");
  Resolve(cairo_font_options_set_antialias, "cairo_font_options_set_antialias");
  Resolve(cairo_font_options_set_hint_metrics, "cairo_font_options_set_hint_metrics");
  Resolve(cairo_font_options_set_hint_style, "cairo_font_options_set_hint_style");
  Resolve(cairo_get_source, "cairo_get_source");
  Resolve(cairo_image_surface_create, "cairo_image_surface_create");
  Resolve(cairo_image_surface_create_from_png, "cairo_image_surface_create_from_png");
  Resolve(cairo_image_surface_get_data, "cairo_image_surface_get_data");
  Resolve(cairo_image_surface_get_format, "cairo_image_surface_get_format");
  Resolve(cairo_image_surface_get_height, "cairo_image_surface_get_height");
  Resolve(cairo_image_surface_get_stride, "cairo_image_surface_get_stride");
  Resolve(cairo_image_surface_get_width, "cairo_image_surface_get_width");
  Resolve(cairo_matrix_init, "cairo_matrix_init");
  Resolve(cairo_matrix_invert, "cairo_matrix_invert");
  Resolve(cairo_move_to, "cairo_move_to");
  Resolve(cairo_paint, "cairo_paint");
  Resolve(cairo_pattern_set_extend, "cairo_pattern_set_extend");
  Resolve(cairo_pop_group_to_source, "cairo_pop_group_to_source");
  Resolve(cairo_push_group, "cairo_push_group");
  Resolve(cairo_rectangle, "cairo_rectangle");
  Resolve(cairo_restore, "cairo_restore");
  Resolve(cairo_save, "cairo_save");
  Resolve(cairo_scale, "cairo_scale");
  Resolve(cairo_set_matrix, "cairo_set_matrix");
  Resolve(cairo_set_operator, "cairo_set_operator");
  Resolve(cairo_set_source_rgb, "cairo_set_source_rgb");
  Resolve(cairo_set_source_rgba, "cairo_set_source_rgba");
  Resolve(cairo_set_source_surface, "cairo_set_source_surface");
  Resolve(cairo_status_to_string, "cairo_status_to_string");
  Resolve(cairo_surface_destroy, "cairo_surface_destroy");
  Resolve(cairo_surface_flush, "cairo_surface_flush");
  Resolve(cairo_surface_mark_dirty, "cairo_surface_mark_dirty");
  Resolve(cairo_surface_status, "cairo_surface_status");
  Resolve(cairo_surface_write_to_png_stream, "cairo_surface_write_to_png_stream");
  Resolve(cairo_translate, "cairo_translate");
  Resolve(g_object_unref, "g_object_unref");
  Resolve(g_type_check_instance_cast, "g_type_check_instance_cast");
  Resolve(pango_cairo_context_set_font_options, "pango_cairo_context_set_font_options");
  Resolve(pango_cairo_font_map_new, "pango_cairo_font_map_new");
  Resolve(pango_cairo_show_layout, "pango_cairo_show_layout");
  Resolve(pango_cairo_update_context, "pango_cairo_update_context");
  Resolve(pango_fc_font_description_from_pattern, "pango_fc_font_description_from_pattern");
  Resolve(pango_fc_font_map_config_changed, "pango_fc_font_map_config_changed");
  Resolve(pango_fc_font_map_get_type, "pango_fc_font_map_get_type");
  Resolve(pango_font_description_copy, "pango_font_description_copy");
  Resolve(pango_font_description_free, "pango_font_description_free");
  Resolve(pango_font_description_from_string, "pango_font_description_from_string");
  Resolve(pango_font_description_get_family, "pango_font_description_get_family");
  Resolve(pango_font_description_set_absolute_size, "pango_font_description_set_absolute_size");
  Resolve(pango_font_description_set_family, "pango_font_description_set_family");
  Resolve(pango_font_map_create_context, "pango_font_map_create_context");
  Resolve(pango_layout_get_size, "pango_layout_get_size");
  Resolve(pango_layout_new, "pango_layout_new");
  Resolve(pango_layout_set_alignment, "pango_layout_set_alignment");
  Resolve(pango_layout_set_font_description, "pango_layout_set_font_description");
  Resolve(pango_layout_set_text, "pango_layout_set_text");
  Resolve(pango_layout_set_width, "pango_layout_set_width");
  Resolve(pango_layout_set_wrap, "pango_layout_set_wrap");
}

}  // namespace

void LoadRenderLibraries() {
  static std::once_flag loaded;
  std::call_once(loaded, &Load);
}

}  // namespace render
