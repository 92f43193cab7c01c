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
  app/ProtocolChecks.cpp
  # Hides the WSDL model's Message from the sources after it in a unit.
  tests/wsdl/WsdlParseCorpusTest.cpp
  # Its unread-document row is not answered when it is compiled after the WS-Security tests.
  tests/runtime/TessaroServerHostileTest.cpp)
# Targets whose sources share many file-local names (the themes' helpers): their sources join units
# apart from those of their KELVANE_UNITY_APART_LIBRARY lines, as the test programs' do.
set(KELVANE_UNITY_GROUPED kelvane_toolkit_themes_archive)
# Sources, as paths from the source root, that define a file-local name alike (a helper, a constant,
# an enumerator): they compile in units apart. List a new source here with those it shares such a
# name with, or rename its helper.
set(KELVANE_UNITY_APART_LIBRARY
  "toolkit/themes/ControlGalleryResourcePaintManager.cpp|toolkit/themes/PaintManagerTheme2Schemes.cpp|
   toolkit/themes/PaintManagerTheme6Controls.cpp"
  "toolkit/themes/FrameIntegrationHook.cpp|toolkit/themes/PaintManagerTheme5Frame.cpp|
   toolkit/themes/PaintManagerTheme6RibbonCaption.cpp"
  "toolkit/themes/PaintManagerTheme0.cpp|toolkit/themes/PaintManagerTheme1.cpp|toolkit/themes/PaintManagerTheme3.cpp|
   toolkit/themes/PaintManagerTheme3Controls.cpp"
  "toolkit/themes/PaintManagerTheme1.cpp|toolkit/themes/PaintManagerTheme1Controls.cpp|
   toolkit/themes/PaintManagerTheme6Edits.cpp"
  "toolkit/themes/PaintManagerTheme2.cpp|toolkit/themes/PaintManagerTheme2Bars.cpp"
  "toolkit/themes/PaintManagerTheme2Schemes.cpp|toolkit/themes/PaintManagerTheme4.cpp"
  "toolkit/themes/PaintManagerTheme5.cpp|toolkit/themes/PaintManagerTheme6.cpp")

# Every library and program of the named source folders, and of the folders below them, that is not
# a test compiles as units of several sources.
function(kelvane_unity_build_below)
  list(TRANSFORM KELVANE_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE alone)
  kelvane_compiled_targets_under(targets ${ARGN})
  foreach(target ${targets})
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(test ${target} KELVANE_UNOPTIMISED)
    if(NOT test AND target IN_LIST KELVANE_UNITY_GROUPED)
      kelvane_unity_groups(${target} "${KELVANE_UNITY_APART_LIBRARY}" ${CMAKE_SOURCE_DIR} 8)
    elseif(NOT test)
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

# Test sources, as paths below tests/, that define a file-local name alike (a helper, a fixture, a
# constant): their test program compiles them in units apart. A like pair fails to compile as one
# unit; an unlike pair of functions need not, as a call may then find the other source's overload:
# list a new test source here with those it shares a file-local name with, or rename its helper.
set(KELVANE_UNITY_APART
  "app/FieldGridRulesTest.cpp|app/ProtocolChecksTest.cpp"
  "app/FramePlacementTest.cpp|app/NewFolderButtonTest.cpp"
  "classlib/ArchiveTest.cpp|classlib/OleVariantTest.cpp"
  "classlib/ReflectionTest.cpp|classlib/TreeTabCtrlTest.cpp"
  "classlib/app/DialogTest.cpp|classlib/app/FormViewTest.cpp"
  "generator/emit/AnyContentAndEnumerationsTest.cpp|generator/emit/NumberConversionsTest.cpp"
  "generator/emit/AuthenticationTest.cpp|generator/emit/WsSecurityTest.cpp"
  "generator/emit/DemoFileTest.cpp|generator/emit/GoldenTest.cpp|
   generator/emit/PrintFunctionsTest.cpp"
  "generator/emit/ElementTwinsTest.cpp|generator/emit/EncodedArrayItemsTest.cpp|
   generator/emit/ItemStreamTest.cpp|generator/emit/NilItemsTest.cpp|
   generator/emit/PlainItemRunTest.cpp|generator/emit/RpcPartNamesTest.cpp|
   generator/emit/SoapEncodingTest.cpp|generator/emit/StructStreamTest.cpp"
  "generator/emit/HeaderConstantsTest.cpp|generator/model/MessageKeysTest.cpp"
  "generator/emit/HttpFramingTest.cpp|generator/emit/LongMessagesTest.cpp|generator/emit/PacketDecoderTest.cpp"
  "generator/emit/ItemStreamTest.cpp|generator/emit/MtomTest.cpp|generator/emit/OwnTypesTest.cpp|
   generator/emit/PacketDecoderTest.cpp|generator/emit/StructStreamTest.cpp"
  "generator/emit/MakefileTest.cpp|generator/emit/StructStreamTest.cpp"
  "generator/emit/MessageSendersTest.cpp|generator/emit/OwnTypesTest.cpp"
  "generator/emit/TextBufferTest.cpp|generator/emit/TextSpoolTest.cpp"
  "net/DocumentLocationTest.cpp|net/HttpClientUrlTest.cpp"
  "project/call/CallServiceTest.cpp|project/call/RequestCheckTest.cpp"
  "project/call/RequestCheckImportedTest.cpp|project/call/RequestCheckTest.cpp"
  "runtime/TessaroConnectionTest.cpp|runtime/TessaroServerWorkersTest.cpp"
  "runtime/TessaroConnectionTest.cpp|runtime/TessaroTlsTest.cpp"
  "runtime/TessaroServerWorkersTest.cpp|runtime/TessaroXencOrderTest.cpp"
  "runtime/TessaroPemTest.cpp|runtime/TessaroWsseCheckTest.cpp|runtime/TessaroWsseKeyInfoTest.cpp|
   runtime/TessaroWsseKeysTest.cpp"
  "runtime/TessaroServerHostileTest.cpp|runtime/TessaroWsseKeyInfoTest.cpp"
  "runtime/TessaroWsseCheckTest.cpp|runtime/TessaroWsseKeyInfoTest.cpp|
   runtime/TessaroWsseSignatureTest.cpp|runtime/TessaroXencPeerTest.cpp"
  "runtime/TessaroWsseCheckTest.cpp|runtime/TessaroWsseSignatureTest.cpp|
   runtime/TessaroXencOrderTest.cpp|runtime/TessaroXencPeerTest.cpp"
  "runtime/TessaroWsseKeyInfoTest.cpp|runtime/TessaroWsseTokenTest.cpp"
  "runtime/TessaroXencPeerTest.cpp|runtime/TessaroXencTest.cpp"
  "schema/SchemaParserDocumentTest.cpp|schema/SchemaParserHostileInputTest.cpp"
  "schema/SchemaParserDocumentTest.cpp|schema/SchemaParserImportTypeIdTest.cpp"
  "toolkit/commandbars/controlbase/ControlTest.cpp|toolkit/commandbars/paint/PaintManagerTest.cpp|
   toolkit/commandbars/popups/PopupBarTest.cpp"
  "toolkit/commandbars/manager/FrameRoutingTest.cpp|
   toolkit/commandbars/manager/KeyboardTipsTest.cpp"
  "toolkit/common/DCScopesTest.cpp|toolkit/common/DrawHelpersTest.cpp"
  "toolkit/dockingpane/DockingDragContextTest.cpp|
   toolkit/dockingpane/DockingTabbedContainerTest.cpp"
  "toolkit/dockingpane/DockingKeyboardTest.cpp|toolkit/dockingpane/DockingWindowSelectTest.cpp"
  "toolkit/dockingpane/DockingPaneThemeTest.cpp|
   toolkit/dockingpane/DockingPaneThemeVariantsTest.cpp"
  "toolkit/tabs/TabClientTest.cpp|toolkit/tabs/TabCtrlButtonsTest.cpp"
  "toolkit/tabs/TabCtrlBackgroundTest.cpp|toolkit/tabs/TabCtrlThemeDrawTest.cpp"
  "toolkit/tabs/TabCtrlBackgroundTest.cpp|toolkit/tabs/TabCtrlThemeTest.cpp"
  "toolkit/tabs/TabCtrlBackgroundTest.cpp|toolkit/tabs/VisualStyleTabsTest.cpp"
  "toolkit/tabs/TabCtrlThemeDrawTest.cpp|toolkit/tabs/TabManagerTest.cpp"
  "toolkit/tabs/TabCtrlThemeDrawTest.cpp|toolkit/tabs/TabStyleTest.cpp"
  "toolkit/tabs/TabCtrlThemeDrawTest.cpp|toolkit/tabs/VisualStyleTabsTest.cpp"
  "toolkit/themes/Theme6ControlsTest.cpp|toolkit/themes/Theme6Test.cpp"
  "tools/ProjectStagingTest.cpp|tools/StagedFileSinkTest.cpp"
  "xml/XmlPullParserTest.cpp|xml/XmlWellFormednessTest.cpp")

# The test programs compile their sources (without optimisation) in units of up to this many: each
# unit parses the test framework's and the standard library's headers once, most of a test source's
# compile.
set(KELVANE_UNITY_TEST_BATCH 8)

# The sources that may not share a unit with the one named: those of its lines in the list given
# (lines of paths below folder).
function(kelvane_unity_apart_from source lines folder out)
  set(apart)
  foreach(line ${lines})
    string(REGEX REPLACE "[|\n ]+" ";" members "${line}")
    list(TRANSFORM members PREPEND ${folder}/)
    if(source IN_LIST members)
      list(APPEND apart ${members})
    endif()
  endforeach()
  set(${out} ${apart} PARENT_SCOPE)
endfunction()

# Every test program under the named folders compiles as units of several sources (see
# kelvane_unity_groups).
function(kelvane_unity_build_tests_below)
  kelvane_compiled_targets_under(targets ${ARGN})
  foreach(target ${targets})
    get_target_property(test ${target} KELVANE_UNOPTIMISED)
    if(test)
      kelvane_unity_groups(${target} "${KELVANE_UNITY_APART}" ${CMAKE_SOURCE_DIR}/tests ${KELVANE_UNITY_TEST_BATCH})
    endif()
  endforeach()
endfunction()

# The target compiles as units of up to batch sources: each source joins the first unit with room
# that holds none it must stay apart from (the lines given, of paths below folder); one of
# KELVANE_UNITY_ALONE stays a unit of its own.
function(kelvane_unity_groups target lines lines_folder batch)
  list(TRANSFORM KELVANE_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE alone)
  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(count 0)
  foreach(source ${sources})
    if(NOT IS_ABSOLUTE ${source})
      set(source ${folder}/${source})
    endif()
    if(source IN_LIST alone)
      continue()
    endif()
    kelvane_unity_apart_from(${source} "${lines}" ${lines_folder} apart)
    set(chosen ${count})
    foreach(index RANGE ${count})
      list(LENGTH group_${index} size)
      set(clash FALSE)
      foreach(member ${group_${index}})
        if(member IN_LIST apart)
          set(clash TRUE)
        endif()
      endforeach()
      if(NOT clash AND size LESS batch)
        set(chosen ${index})
        break()
      endif()
    endforeach()
    list(APPEND group_${chosen} ${source})
    if(chosen EQUAL count)
      math(EXPR count "${count} + 1")
    endif()
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${target}_${chosen})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
