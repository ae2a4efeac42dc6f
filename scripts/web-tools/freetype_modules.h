/* The FreeType modules of the web build, put in place of FreeType's own
 * config/ftmodule.h by scripts/web-deps. The toolkit draws scalable
 * outlines only, grey-scale: TrueType and OpenType fonts (TrueType or CFF
 * outlines; CFF needs the PostScript modules), hinted by the font's own
 * hints or, for a TrueType font without any, by the autohinter, as the
 * desktop's FreeType does. Left out: bitmap formats (which the toolkit
 * refuses), Type 1, CID-keyed, Type 42 and PFR fonts, and the monochrome,
 * signed-distance and SVG renderers. */
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Driver_ClassRec, cff_driver_class)
FT_USE_MODULE(FT_Module_Class, psaux_module_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, pshinter_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
