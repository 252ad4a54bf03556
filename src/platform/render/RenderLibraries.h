#pragma once
// cairo, pango and fontconfig, loaded when the first picture is drawn, encoded or read rather than
// when the program starts: with them come some forty libraries (glib, harfbuzz, freetype, X11's
// client libraries, ...) that a run without snapshots never needs, and whose loading would
// otherwise be most of what a short run costs. Inside the render layer the functions it uses are
// pointers of the same names, filled by LoadRenderLibraries, so its code calls them as it would
// call the libraries themselves.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "platform/base/SharedLibrary.h"

#define RENDER_LIBRARY_FUNCTIONS(F)             \
  F(FcConfigAppFontAddFile)                     \
  F(FcConfigGetCurrent)                         \
  F(FcFreeTypeQuery)                            \
  F(FcPatternDestroy)                           \
  F(cairo_arc)                                  \
  F(cairo_clip)                                 \
  F(cairo_create)                               \
  F(cairo_destroy)                              \
  F(cairo_fill)                                 \
  F(cairo_font_options_create)                  \
  F(cairo_font_options_destroy)                 \
  F(cairo_font_options_set_antialias)           \
  F(cairo_font_options_set_hint_metrics)        \
  F(cairo_font_options_set_hint_style)          \
  F(cairo_get_source)                           \
  F(cairo_image_surface_create)                 \
  F(cairo_image_surface_create_for_data)        \
  F(cairo_image_surface_create_from_png)        \
  F(cairo_image_surface_create_from_png_stream) \
  F(cairo_image_surface_get_data)               \
  F(cairo_image_surface_get_format)             \
  F(cairo_image_surface_get_height)             \
  F(cairo_image_surface_get_stride)             \
  F(cairo_image_surface_get_width)              \
  F(cairo_matrix_init)                          \
  F(cairo_matrix_invert)                        \
  F(cairo_move_to)                              \
  F(cairo_paint)                                \
  F(cairo_pattern_set_extend)                   \
  F(cairo_pop_group_to_source)                  \
  F(cairo_push_group)                           \
  F(cairo_rectangle)                            \
  F(cairo_restore)                              \
  F(cairo_save)                                 \
  F(cairo_scale)                                \
  F(cairo_set_matrix)                           \
  F(cairo_set_operator)                         \
  F(cairo_set_source_rgb)                       \
  F(cairo_set_source_rgba)                      \
  F(cairo_set_source_surface)                   \
  F(cairo_status_to_string)                     \
  F(cairo_surface_destroy)                      \
  F(cairo_surface_flush)                        \
  F(cairo_surface_mark_dirty)                   \
  F(cairo_surface_status)                       \
  F(cairo_surface_write_to_png_stream)          \
  F(cairo_translate)                            \
  F(g_object_unref)                             \
  F(g_type_check_instance_cast)                 \
  F(pango_cairo_context_set_font_options)       \
  F(pango_cairo_create_layout)                  \
  F(pango_cairo_font_map_new)                   \
  F(pango_cairo_show_layout)                    \
  F(pango_cairo_update_context)                 \
  F(pango_fc_font_description_from_pattern)     \
  F(pango_fc_font_map_config_changed)           \
  F(pango_fc_font_map_get_type)                 \
  F(pango_font_description_copy)                \
  F(pango_font_description_free)                \
  F(pango_font_description_from_string)         \
  F(pango_font_description_get_family)          \
  F(pango_font_description_set_absolute_size)   \
  F(pango_font_description_set_family)          \
  F(pango_font_map_create_context)              \
  F(pango_layout_get_context)                   \
  F(pango_layout_get_size)                      \
  F(pango_layout_new)                           \
  F(pango_layout_set_alignment)                 \
  F(pango_layout_set_ellipsize)                 \
  F(pango_layout_set_font_description)          \
  F(pango_layout_set_height)                    \
  F(pango_layout_set_text)                      \
  F(pango_layout_set_width)                     \
  F(pango_layout_set_wrap)

namespace render {

// Loads the libraries and fills the pointers below, once; raises std::runtime_error naming what
// is missing when it cannot.
void LoadRenderLibraries();

RENDER_LIBRARY_FUNCTIONS(BASE_LAZY_FUNCTION)

}  // namespace render
