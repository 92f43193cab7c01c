# SPDX-License-Identifier: Apache-2.0
# The Windows program's libraries (class library, toolkit, program) compile their sources a few at a
# time as one unit each: the inline code of the headers they share, optimised, is then compiled once
# per unit rather than once per source, which is most of their compile.
# A source whose file-local names (in an anonymous namespace) repeat those of another source of its
# target stays a unit of its own: together they would not compile, or a call would find the other's
# overload (a like one fails the Windows build, an unlike one need not): give a new source's
# file-local helpers names of their own, or list the source here.
set(KELVANE_UNITY_ALONE
  toolkit/propertygrid/PropertyGridViewInput.cpp
  toolkit/syntaxedit/text/SyntaxEditTextFormat.cpp
  toolkit/syntaxedit/SyntaxEditCtrlMouse.cpp
  toolkit/syntaxedit/SyntaxEditPaintManager.cpp
  toolkit/syntaxedit/SyntaxEditToolTipWnd.cpp
  toolkit/syntaxedit/view/SyntaxEditDoc.cpp
  toolkit/syntaxedit/view/SyntaxEditFindReplaceDlg.cpp
  toolkit/syntaxedit/view/SyntaxEditView.cpp
  toolkit/syntaxedit/lexer/SyntaxEditLexTextSchemaScreen.cpp
  toolkit/common/DrawHelpers.cpp
  toolkit/common/ImageManagerIconEffects.cpp
  toolkit/tabs/TabColorsResource.cpp
  toolkit/tabs/TabColorsStandard.cpp
  toolkit/tabs/TabCtrlThemeFlat.cpp
  toolkit/tabs/TabStyleAppearance10.cpp
  toolkit/tabs/TabStyleAppearanceFlat.cpp
  toolkit/tabs/TabManagerItemImage.cpp
  toolkit/dockingpane/DockingPaneThemeDraw.cpp
  toolkit/dockingpane/DockingPaneThemes.cpp
  toolkit/dockingpane/DockingPaneWindowSelect.cpp
  toolkit/commandbars/ToolBarLayout.cpp
  toolkit/commandbars/ToolBarMessages.cpp
  toolkit/commandbars/popups/PopupShadows.cpp
  toolkit/commandbars/paint/PaintManagerToolBar.cpp
  app/PropertiesPaneRecords.cpp
  app/ProtocolChecks.cpp)
# The themes' sources share most of their helpers' names: the target stays one unit per source.
set(KELVANE_UNITY_SOURCE_PER_UNIT kelvane_toolkit_themes_archive)

# Every library and program of the named source folders, and of the folders below them, that is not
# a test compiles as units of several sources.
function(kelvane_unity_build_below)
  list(TRANSFORM KELVANE_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE alone)
  kelvane_compiled_targets_under(targets ${ARGN})
  foreach(target ${targets})
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(test ${target} KELVANE_UNOPTIMISED)
    if(NOT test AND NOT target IN_LIST KELVANE_UNITY_SOURCE_PER_UNIT)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
      get_target_property(sources ${target} SOURCES)
      list(FILTER sources INCLUDE REGEX "\\.cpp$")
      foreach(source ${sources})
        if(NOT IS_ABSOLUTE ${source})
          set(source ${folder}/${source})
        endif()
        if(source IN_LIST alone)
          set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
