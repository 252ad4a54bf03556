/*
 * Declares a null pointer for each library function, in a namespace where it hides the global
 * function of the same name. The type is taken from the library's own header with decltype, which
 * does not evaluate its operand, so the program gains no link-time reference to the library while
 * calls are still checked against the real signature. The variables are inline, so all source
 * files share one copy and a single load serves them all. Code outside namespace render that
 * writes the same names gets the global functions and would have to link the libraries.
 */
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

namespace render {

// Loads the libraries and fills the pointers below, once; raises std::runtime_error naming what
// is missing when it cannot.
void LoadRenderLibraries();

// The leading :: matters: it picks the library's function, whereas the bare name would mean the
// variable being declared.
inline decltype(&::FcConfigAppFontAddFile) FcConfigAppFontAddFile = nullptr;
inline decltype(&::FcConfigGetCurrent) FcConfigGetCurrent = nullptr;
inline decltype(&::FcFreeTypeQuery) FcFreeTypeQuery = nullptr;
// Patterns returned by FcFreeTypeQuery belong to the caller and go back through this.
inline decltype(&::FcPatternDestroy) FcPatternDestroy = nullptr;
inline decltype(&::cairo_arc) cairo_arc = nullptr;
inline decltype(&::cairo_clip) cairo_clip = nullptr;
// Contexts and surfaces are reference counted: a create call hands over one reference, and the
// matching destroy call gives it back.
inline decltype(&::cairo_create) cairo_create = nullptr;
inline decltype(&::cairo_destroy) cairo_destroy = nullptr;
inline decltype(&::cairo_fill) cairo_fill = nullptr;
inline decltype(&::cairo_font_options_create) cairo_font_options_create = nullptr;
inline decltype(&::cairo_font_options_destroy) cairo_font_options_destroy = nullptr;
inline decltype(&::cairo_font_options_set_antialias) cairo_font_options_set_antialias = nullptr;
inline decltype(&::cairo_font_options_set_hint_metrics) cairo_font_options_set_hint_metrics = nullptr;
inline decltype(&::cairo_font_options_set_hint_style) cairo_font_options_set_hint_style = nullptr;
inline decltype(&::cairo_get_source) cairo_get_source = nullptr;
inline decltype(&::cairo_image_surface_create) cairo_image_surface_create = nullptr;
// Returns a surface even when the file cannot be read, so the result has to be checked with
// cairo_surface_status and not against null.
inline decltype(&::cairo_image_surface_create_from_png) cairo_image_surface_create_from_png = nullptr;
inline decltype(&::cairo_image_surface_get_data) cairo_image_surface_get_data = nullptr;
inline decltype(&::cairo_image_surface_get_format) cairo_image_surface_get_format = nullptr;
inline decltype(&::cairo_image_surface_get_height) cairo_image_surface_get_height = nullptr;
// The distance between rows in bytes, which may be more than the width times the pixel size; code
// that walks the pixels has to step by it.
inline decltype(&::cairo_image_surface_get_stride) cairo_image_surface_get_stride = nullptr;
inline decltype(&::cairo_image_surface_get_width) cairo_image_surface_get_width = nullptr;
inline decltype(&::cairo_matrix_init) cairo_matrix_init = nullptr;
// Overwrites the matrix it is given, and reports by its status when there is no inverse.
inline decltype(&::cairo_matrix_invert) cairo_matrix_invert = nullptr;
inline decltype(&::cairo_move_to) cairo_move_to = nullptr;
inline decltype(&::cairo_paint) cairo_paint = nullptr;
inline decltype(&::cairo_pattern_set_extend) cairo_pattern_set_extend = nullptr;
// Ends what cairo_push_group began; the two must be paired on the same context, like cairo_save
// and cairo_restore.
inline decltype(&::cairo_pop_group_to_source) cairo_pop_group_to_source = nullptr;
inline decltype(&::cairo_push_group) cairo_push_group = nullptr;
inline decltype(&::cairo_rectangle) cairo_rectangle = nullptr;
inline decltype(&::cairo_restore) cairo_restore = nullptr;
inline decltype(&::cairo_save) cairo_save = nullptr;
inline decltype(&::cairo_scale) cairo_scale = nullptr;
inline decltype(&::cairo_set_matrix) cairo_set_matrix = nullptr;
inline decltype(&::cairo_set_operator) cairo_set_operator = nullptr;
inline decltype(&::cairo_set_source_rgb) cairo_set_source_rgb = nullptr;
inline decltype(&::cairo_set_source_rgba) cairo_set_source_rgba = nullptr;
inline decltype(&::cairo_set_source_surface) cairo_set_source_surface = nullptr;
inline decltype(&::cairo_status_to_string) cairo_status_to_string = nullptr;
inline decltype(&::cairo_surface_destroy) cairo_surface_destroy = nullptr;
// Goes before direct access to a surface's pixels, so that pending drawing has landed;
// cairo_surface_mark_dirty goes after direct writes, so that cairo drops what it had cached.
inline decltype(&::cairo_surface_flush) cairo_surface_flush = nullptr;
inline decltype(&::cairo_surface_mark_dirty) cairo_surface_mark_dirty = nullptr;
inline decltype(&::cairo_surface_status) cairo_surface_status = nullptr;
inline decltype(&::cairo_surface_write_to_png_stream) cairo_surface_write_to_png_stream = nullptr;
inline decltype(&::cairo_translate) cairo_translate = nullptr;
inline decltype(&::g_object_unref) g_object_unref = nullptr;
// Needed by GObject cast macros such as PANGO_FC_FONT_MAP. Their expansion uses the bare name, so
// inside this namespace it finds the pointer too.
inline decltype(&::g_type_check_instance_cast) g_type_check_instance_cast = nullptr;
inline decltype(&::pango_cairo_context_set_font_options) pango_cairo_context_set_font_options = nullptr;
inline decltype(&::pango_cairo_font_map_new) pango_cairo_font_map_new = nullptr;
inline decltype(&::pango_cairo_show_layout) pango_cairo_show_layout = nullptr;
inline decltype(&::pango_cairo_update_context) pango_cairo_update_context = nullptr;
inline decltype(&::pango_fc_font_description_from_pattern) pango_fc_font_description_from_pattern = nullptr;
inline decltype(&::pango_fc_font_map_config_changed) pango_fc_font_map_config_changed = nullptr;
inline decltype(&::pango_fc_font_map_get_type) pango_fc_font_map_get_type = nullptr;
inline decltype(&::pango_font_description_copy) pango_font_description_copy = nullptr;
inline decltype(&::pango_font_description_free) pango_font_description_free = nullptr;
inline decltype(&::pango_font_description_from_string) pango_font_description_from_string = nullptr;
inline decltype(&::pango_font_description_get_family) pango_font_description_get_family = nullptr;
// Takes the size in device units times PANGO_SCALE, unlike the plain size, which is in points.
inline decltype(&::pango_font_description_set_absolute_size) pango_font_description_set_absolute_size = nullptr;
inline decltype(&::pango_font_description_set_family) pango_font_description_set_family = nullptr;
inline decltype(&::pango_font_map_create_context) pango_font_map_create_context = nullptr;
// Reports in pango units, so the result is divided by PANGO_SCALE before it is used with cairo's
// coordinates.
inline decltype(&::pango_layout_get_size) pango_layout_get_size = nullptr;
inline decltype(&::pango_layout_new) pango_layout_new = nullptr;
inline decltype(&::pango_layout_set_alignment) pango_layout_set_alignment = nullptr;
inline decltype(&::pango_layout_set_font_description) pango_layout_set_font_description = nullptr;
inline decltype(&::pango_layout_set_text) pango_layout_set_text = nullptr;
inline decltype(&::pango_layout_set_width) pango_layout_set_width = nullptr;
inline decltype(&::pango_layout_set_wrap) pango_layout_set_wrap = nullptr;

}  // namespace render
