# The fonts and the real text the tests and the benchmark use, so that their results do not
# depend on what else a machine has installed.
#
# CHAT_FONTCONFIG_FILE: a font configuration that sees exactly the fonts put into build/fonts/
#   (DejaVu for Latin, Greek, Cyrillic, Hebrew, Arabic, Georgian, Armenian and Lao; Noto CJK;
#   Noto Color Emoji; Lohit Devanagari; and from scripts/test-fonts.sh Noto's UI fonts for Thai,
#   Bengali, Gurmukhi, Gujarati, Odia, Tamil, Telugu, Kannada, Malayalam, Sinhala, Khmer and
#   Myanmar, Tibetan Machine Uni and Abyssinica SIL for Ethiopic), with the system's usual rules.
# CHAT_TEXT_CORPORA: real text in many scripts (scripts/text-corpora.sh).

set(CHAT_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${CHAT_FONT_DIR})
set(chat_font_files
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
  /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
  /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
  /usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf)
set(chat_missing_fonts "")
foreach(font IN LISTS chat_font_files)
  get_filename_component(name ${font} NAME)
  if(EXISTS ${font})
    file(CREATE_LINK ${font} ${CHAT_FONT_DIR}/${name} SYMBOLIC)
  else()
    list(APPEND chat_missing_fonts ${name})
  endif()
endforeach()
execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/test-fonts.sh ${CHAT_FONT_DIR}
  RESULT_VARIABLE chat_test_fonts_result OUTPUT_VARIABLE chat_test_fonts_missing
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT chat_test_fonts_result EQUAL 0)
  list(APPEND chat_missing_fonts ${chat_test_fonts_missing})
endif()
if(chat_missing_fonts)
  message(STATUS "Fonts missing for the tests (scripts/setup.sh installs them): ${chat_missing_fonts}")
endif()
set(CHAT_FONTCONFIG_FILE ${CMAKE_BINARY_DIR}/fonts.conf)
file(WRITE ${CHAT_FONTCONFIG_FILE} "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <dir>${CHAT_FONT_DIR}</dir>
  <cachedir>${CMAKE_BINARY_DIR}/fontconfig-cache</cachedir>
  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>
</fontconfig>
")

# The configuration's font cache is made now, once, rather than by whichever test starts first
# (with the CJK fonts that takes seconds, long enough to make a program's window late).
find_program(CHAT_FC_CACHE fc-cache)
if(CHAT_FC_CACHE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${CHAT_FONTCONFIG_FILE} ${CHAT_FC_CACHE}
    RESULT_VARIABLE chat_fc_cache_result OUTPUT_QUIET ERROR_QUIET)
endif()

set(CHAT_TEXT_CORPORA ${CMAKE_BINARY_DIR}/text-corpora)
execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/text-corpora.sh ${CHAT_TEXT_CORPORA}
  RESULT_VARIABLE chat_corpora_result)
if(NOT chat_corpora_result EQUAL 0)
  message(STATUS "Could not make the text corpora in ${CHAT_TEXT_CORPORA}: the tests that read them skip")
endif()
