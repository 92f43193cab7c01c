// SPDX-License-Identifier: Apache-2.0
// The protocol editor reached by a user: the View menu shows and closes its panes, the solution
// tree's commands add and remove protocols, packets and fields, the protocols are kept beside the
// solution file and come back when the project is opened again, and their file reads back what
// was written.
#include "AppTestHost.h"

#include "app/ProtocolFile.h"
#include "app/QuorlinView.h"
#include "project/SolutionFile.h"
#include "support/TestFiles.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"

#include <filesystem>

using namespace apptest;

namespace {

// Adds helpers that find and select solution tree items by their texts, and print the tree as text
// so a whole tree can be compared with one string.
class ProtocolProjectTest : public AppTest {
protected:
    // The tree below item as "text(kind)" lines, indented by depth.
    std::string Outline(HTREEITEM hItem = nullptr, int nDepth = 0) const {
        COfficeTreeCtrl& tree = Tree();
        std::string text;
        // A null item means the root, and the walk starts at the root's children, so the root
        // never appears: a tree holding its root alone prints "". Children are visited in sibling
        // order, each one's subtree printed right after its own line.
        for (HTREEITEM hChild = tree.GetChildItem(hItem ? hItem : tree.GetRootItem()); hChild;
             hChild = tree.GetNextSiblingItem(hChild)) {
            const CSolutionTreeItem* pItem = tree.GetTreeItem(hChild);
            // An item without a tree record prints kind -1. For example, a protocol with an empty
            // header under the root gives "protocol1(0)\n  Header(1)\n", two spaces per depth.
            text += std::string(nDepth * 2, ' ') + static_cast<LPCSTR>(tree.GetItemText(hChild)) + "(" +
                    std::to_string(pItem ? pItem->nKind : -1) + ")\n";
            text += Outline(hChild, nDepth + 1);
        }
        return text;
    }
    // The item at a path of texts below the root.
    HTREEITEM Item(std::initializer_list<const char*> path) const {
        COfficeTreeCtrl& tree = Tree();
        // An empty path gives the root itself.
        HTREEITEM hItem = tree.GetRootItem();
        for (const char* lpszText : path) {
            HTREEITEM hChild = tree.GetChildItem(hItem);
            while (hChild && tree.GetItemText(hChild) != lpszText) hChild = tree.GetNextSiblingItem(hChild);
            // One missing step makes the whole path missing, whatever follows it.
            if (!hChild) return nullptr;
            hItem = hChild;
        }
        return hItem;
    }
    void Select(std::initializer_list<const char*> path) const {
        HTREEITEM hItem = Item(path);
        // A fatal assertion in a helper returns only from the helper: SelectTreeItem is skipped,
        // and the calling test goes on with the old selection.
        ASSERT_NE(hItem, nullptr);
        SelectTreeItem(hItem);
    }
    std::string SelectedText() const { return static_cast<LPCSTR>(Tree().GetItemText(Tree().GetSelectedItem())); }
};

TEST_F(ProtocolProjectTest, TheViewMenuShowsAndClosesThePanesMadeOnFirstUse) {
    // Both panes go through the same show, close, show again cycle, each through its own View
    // command.
    for (UINT nPane : {IDP_SOLUTION_EXPLORER, IDP_PROPERTIES}) {
        const UINT nCommand = nPane == IDP_SOLUTION_EXPLORER ? ID_VIEW_SOLUTION_EXPLORER : ID_VIEW_PROPERTIES;
        // A pane is only made by its first command, so none exists before it.
        EXPECT_EQ(Frame().m_paneManager.FindPane(nPane), nullptr) << "not made before it is asked for";
        EXPECT_EQ(Enabled(nCommand), 1);
        Command(nCommand);
        CKLVDockingPane* pPane = Frame().m_paneManager.FindPane(nPane);
        ASSERT_NE(pPane, nullptr);
        EXPECT_TRUE(Frame().IsPaneShown(nPane));
        EXPECT_TRUE(pPane->IsAttached());
        EXPECT_TRUE(::IsWindowVisible(pPane->GetChild()));
        // The same command closes a pane that is shown.
        Command(nCommand);
        EXPECT_TRUE(pPane->IsClosed()) << nPane;
        EXPECT_FALSE(Frame().IsPaneShown(nPane));
        Command(nCommand);
        // Closing keeps the pane object, and showing it again reuses that same object rather than
        // making another.
        EXPECT_EQ(Frame().m_paneManager.FindPane(nPane), pPane) << "the same pane again";
        EXPECT_TRUE(Frame().IsPaneShown(nPane));
    }
    // Both docked, beside the work area rather than over it.
    CRect rcExplorer, rcProperties, rcClient;
    ::GetWindowRect(Frame().m_wndSolutionExplorer.GetSafeHwnd(), &rcExplorer);
    ::GetWindowRect(Frame().m_wndProperties.GetSafeHwnd(), &rcProperties);
    Frame().GetWindowRect(&rcClient);
    // The explorer's right edge lies left of the properties pane's left edge: side by side,
    // explorer first. Both wider than 50 pixels shows that neither is collapsed.
    EXPECT_LT(rcExplorer.right, rcProperties.left);
    EXPECT_GT(rcExplorer.Width(), 50);
    EXPECT_GT(rcProperties.Width(), 50);
}

// Add Protocol opens the protocol's editor beside the open project: its sources and WSDL document
// keep their tabs, shown, and the protocol's own come next to them. Before, every tab but the
// protocol's was hidden, with no way back but closing the project.
TEST_F(ProtocolProjectTest, AddProtocolOpensTheEditorBesideTheProjectsTabs) {
    UseProject(CProjectRecord::Windows);
    for (const char* lpszFile : {"calc_api.c", "calc.wsdl"}) {
        // Each file needs some text on disk before it can be opened into a tab.
        testsupport::writeBytes(Folder() + lpszFile, "x\r\n");
        ASSERT_TRUE(Frame().openDocument(Folder() + lpszFile));
    }
    Command(ID_ADD_PROTOCOL);
    EXPECT_TRUE(Frame().IsPaneShown(IDP_SOLUTION_EXPLORER));
    // The project's two tabs keep their places, and the protocol's four files are appended after
    // them in this order.
    EXPECT_EQ(TabCaptions(), (std::vector<std::string>{"calc_api.c", "calc.wsdl", "protocol1.diagram",
                                                       "protocol1_api_demo.c", "protocol1_api.c", "protocol1_api.h"}));
    for (int i = 0; i < Frame().tabCount(); ++i) EXPECT_TRUE(Frame().tabVisible(i)) << Frame().tabCaption(i);
    // A second protocol's editor takes the first one's place; the project's tabs stay.
    Command(ID_ADD_PROTOCOL);
    std::vector<bool> visible;
    for (int i = 0; i < Frame().tabCount(); ++i) visible.push_back(Frame().tabVisible(i));
    // Ten tabs in all, 2 + 4 + 4: the first protocol's four (indices 2 to 5) are hidden, and the
    // second protocol's four are shown at the end.
    EXPECT_EQ(visible, (std::vector<bool>{true, true, false, false, false, false, true, true, true, true}));
}

TEST_F(ProtocolProjectTest, ProtocolsMadeThroughTheTreeAreKeptWithTheProjectAndComeBack) {
    const CProjectRecord& project = UseProject(CProjectRecord::Windows);
    const std::string solution = solutionFilePath(project);
    // The project's own files, which opening it shows in tabs.
    for (const char* lpszFile : {"calc_api_demo.c", "calc_api.c", "calc_api.h", "calc.wsdl"})
        testsupport::writeBytes(Folder() + lpszFile, "");
    EXPECT_EQ(Enabled(ID_ADD_PROTOCOL), 1);
    // Adding a protocol selects its new top item, which enables Remove Protocol.
    Command(ID_ADD_PROTOCOL);
    EXPECT_TRUE(Frame().IsPaneShown(IDP_SOLUTION_EXPLORER)) << "adding shows the tree";
    EXPECT_EQ(SelectedText(), "protocol1");
    EXPECT_EQ(Enabled(ID_REMOVE_PROTOCOL), 1);
    // Packets are added under the protocol's Packets item, and fields under a packet or the Header
    // item.
    Select({"protocol1", "Packets"});
    EXPECT_EQ(Enabled(ID_ADD_PACKET), 1);
    Command(ID_ADD_PACKET);
    EXPECT_EQ(SelectedText(), "packet1");
    EXPECT_EQ(Enabled(ID_ADD_FIELD), 1);
    Command(ID_ADD_FIELD);
    EXPECT_EQ(SelectedText(), "field1");
    // With a field selected, Add Field is disabled.
    EXPECT_EQ(Enabled(ID_ADD_FIELD), 0) << "a field holds no fields";
    Select({"protocol1", "Packets", "packet1"});
    Command(ID_ADD_FIELD);
    Select({"protocol1", "Header"});
    Command(ID_ADD_FIELD);
    // The second protocol starts with empty Header and Packets items.
    Command(ID_ADD_PROTOCOL);
    // Kinds tell the same texts apart: header fields print 2 and packet fields 5, while containers
    // and records have kinds of their own.
    const std::string outline =
        "protocol1(0)\n  Header(1)\n    field1(2)\n  Packets(3)\n    packet1(4)\n      field1(5)\n      field2(5)\n"
        "protocol2(0)\n  Header(1)\n  Packets(3)\n";
    EXPECT_EQ(Outline(), outline);
    ASSERT_EQ(Frame().m_protocols.size(), 2u);
    // The frame's records follow the tree in order, holding the values a new packet and field get.
    const CProtocolRecord& made = *Frame().m_protocols[0];
    ASSERT_EQ(made.packets.size(), 1u);
    EXPECT_STREQ(made.packets[0].szType, "0x1");
    ASSERT_EQ(made.packets[0].fields.size(), 2u);
    EXPECT_STREQ(made.packets[0].fields[1].szDataType, "unsigned int");

    // The packet diagram command is on the menu and writes the selected protocol's tables.
    Select({"protocol1", "Packets", "packet1"});
    // FindTab gives a negative index for a caption it lacks.
    const int nDiagram = Frame().FindTab("protocol1.diagram");
    ASSERT_GE(nDiagram, 0) << "selecting the protocol opened its files";
    Command(ID_PACKET_DIAGRAM);
    // The diagram tab's text is saved to disk and searched for the packet's and second field's
    // names.
    ASSERT_TRUE(Frame().saveTab(nDiagram, Folder() + "protocol1.diagram"));
    const std::string diagram = testsupport::readBytes(Folder() + "protocol1.diagram");
    EXPECT_NE(diagram.find("packet1"), std::string::npos) << diagram;
    EXPECT_NE(diagram.find("field2"), std::string::npos) << diagram;

    // Closed, the tree holds its root alone; opened again, all of it is back.
    Command(ID_FILE_CLOSE_PROJECT);
    EXPECT_EQ(Frame().GetProject(), nullptr);
    // Closing clears both the tree below the root and the frame's protocol list.
    EXPECT_EQ(Outline(), "");
    EXPECT_TRUE(Frame().m_protocols.empty());
    ASSERT_TRUE(std::filesystem::exists(Folder() + "calc.protocols"));
    // Reopening reads the protocols file back, giving the same outline and records.
    Frame().OpenSolution(solution.c_str());
    ASSERT_NE(Frame().GetProject(), nullptr);
    EXPECT_EQ(Outline(), outline);
    ASSERT_EQ(Frame().m_protocols.size(), 2u);
    EXPECT_STREQ(Frame().m_protocols[0]->packets[0].szType, "0x1");
    // Each loaded protocol's location is set to the project's location.
    EXPECT_EQ(Frame().m_protocols[0]->strLocation, CString(Frame().GetProject()->location.c_str()));

    // Removing: a field, a packet, a protocol; each enabled only on its own kind.
    Select({"protocol1", "Packets", "packet1", "field2"});
    // Each Remove command is enabled only for the kind of item it removes.
    EXPECT_EQ(Enabled(ID_REMOVE_FIELD), 1);
    EXPECT_EQ(Enabled(ID_REMOVE_PACKET), 0);
    EXPECT_EQ(Enabled(ID_REMOVE_PROTOCOL), 0);
    Command(ID_REMOVE_FIELD);
    // Removing a field selects its packet, and removing a packet selects the Packets item.
    EXPECT_EQ(SelectedText(), "packet1");
    Command(ID_REMOVE_PACKET);
    EXPECT_EQ(SelectedText(), "Packets");
    Select({"protocol2"});
    Command(ID_REMOVE_PROTOCOL);
    EXPECT_EQ(Outline(), "protocol1(0)\n  Header(1)\n    field1(2)\n  Packets(3)\n");
    // The removals are saved explicitly, then checked by a second close and reopen.
    Command(ID_FILE_SAVE_PROJECT);
    Command(ID_FILE_CLOSE_PROJECT);
    Frame().OpenSolution(solution.c_str());
    EXPECT_EQ(Outline(), "protocol1(0)\n  Header(1)\n    field1(2)\n  Packets(3)\n");
}

TEST_F(ProtocolProjectTest, AProjectWithoutProtocolsGetsNoFile) {
    // A project to which no protocol was ever added.
    UseProject(CProjectRecord::Unix);
    Command(ID_FILE_SAVE_PROJECT);
    Command(ID_FILE_CLOSE_PROJECT);
    // Saving and closing such a project writes no protocols file.
    EXPECT_FALSE(std::filesystem::exists(Folder() + "calc.protocols"));
}

// What the file holds reads back byte-equal, markup and blanks included; a value too long for its
// record and a malformed file are refused and leave the list as it was.
TEST(ProtocolFileTest, ValuesReadBackAsWrittenAndBadFilesAreRefused) {
    testsupport::ScopedWorkingFolder folder;
    const std::string path = (folder.path() / "p.protocols").string();
    CProtocolList protocols;
    protocols.push_back(std::make_unique<CProtocolRecord>());
    CProtocolRecord& protocol = *protocols.back();
    // Markup characters, quotes and a tab must be escaped when written and restored when read.
    CopyRecordText(protocol.szName, "a&b<\"c\">\t'd'");
    protocol.nBasedProtocol = 1;
    protocol.nLibraryType = 1;
    protocol.nTargetPlatform = 1;
    CFieldRecord field;
    // 255 characters fill a 256-byte name together with its NUL.
    CopyRecordText(field.szName, std::string(255, 'n').c_str());
    CopyRecordText(field.szReinterpretName, "line\r\nbreak");
    CopyRecordText(field.szTag, "0xFF");
    field.nUnit = 2;
    field.nVariant = 2;
    protocol.headerFields = {field};
    CPacketRecord packet;
    // Bytes above 0x7F must survive the round trip.
    CopyRecordText(packet.szName, "\xE9t\xE9");
    CopyRecordText(packet.szType, "0x1A");
    // Empty default records must round-trip as well.
    packet.fields = {field, CFieldRecord{}};
    protocol.packets = {packet, CPacketRecord{}};
    ASSERT_TRUE(SaveProtocols(path, protocols));
    CProtocolList read;
    // LoadProtocols returns 0 on success, and its second argument becomes each protocol's
    // location.
    ASSERT_EQ(LoadProtocols(path, "C:\\p\\", read), 0);
    std::string written, rewritten;
    ASSERT_TRUE(FormatProtocols(protocols, written));
    ASSERT_TRUE(FormatProtocols(read, rewritten));
    // Formatting both lists and comparing the texts checks every value at once, blanks included.
    EXPECT_EQ(rewritten, written);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_STREQ(read[0]->szName, protocol.szName);
    EXPECT_EQ(read[0]->strLocation, "C:\\p\\");
    ASSERT_EQ(read[0]->packets.size(), 2u);
    EXPECT_STREQ(read[0]->packets[0].fields[0].szReinterpretName, "line\r\nbreak");

    struct Bad {
        const char* lpszText;
        const char* lpszWhy;
    };
    // 256 characters leave no room for the NUL in a 256-byte name.
    const std::string longName(256, 'x');
    const std::string tooLong = "<protocols><protocol name=\"" + longName +
                                "\" target_platform=\"0\" based_protocol=\"0\" library_type=\"0\"/></protocols>";
    const Bad bad[] = {
        {tooLong.c_str(), "a name longer than its record holds"},
        {"<protocols><protocol name=\"p\" target_platform=\"x\" based_protocol=\"0\" library_type=\"0\"/></protocols>",
         "a number that is none"},
        {"<protocols><protocol name=\"p\" based_protocol=\"0\" library_type=\"0\"/></protocols>", "a missing value"},
        {"<other/>", "another root"},
        {"<protocols><protocol", "a cut file"},
    };
    for (const Bad& b : bad) {
        testsupport::writeBytes(path, b.lpszText);
        // Any nonzero result is a refusal.
        EXPECT_NE(LoadProtocols(path, "", read), 0) << b.lpszWhy;
        // The one record from the earlier load is still there after each refusal.
        EXPECT_EQ(read.size(), 1u) << b.lpszWhy;
    }
    // A control byte cannot be written.
    CopyRecordText(protocol.szName, "bell\x07");
    EXPECT_FALSE(SaveProtocols(path, protocols));
}


// The file's layout as written, attribute by attribute: files kept by earlier versions must read,
// and what is written now must read there.
TEST(ProtocolFileTest, TheFileKeepsItsLayout) {
    // Exact bytes on disk: the ISO-8859-1 declaration, CRLF after each line, and " />" with its
    // space. The format test below needs these byte for byte.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<protocols>\r\n"
        "<protocol name=\"p\" target_platform=\"1\" based_protocol=\"0\" library_type=\"1\">\r\n"
        "<header>\r\n"
        "<field name=\"len\" max_length=\"4\" max_count=\"1\" unit=\"1\" data_type=\"int\" tag=\"t\" type=\"3\""
        " reinterpret_name=\"r\" related_count=\"c\" attribute=\"1\" variant=\"2\" related_length=\"l\" />\r\n"
        "</header>\r\n"
        "<packet name=\"login\" type=\"0x01\">\r\n"
        "<field name=\"user\" max_length=\"\" max_count=\"\" unit=\"0\" data_type=\"\" tag=\"\" type=\"0\""
        " reinterpret_name=\"\" related_count=\"\" attribute=\"0\" variant=\"0\" related_length=\"\" />\r\n"
        "</packet>\r\n"
        "<packet name=\"bye\" type=\"0x2\">\r\n"
        "</packet>\r\n"
        "</protocol>\r\n"
        "</protocols>\r\n";
    testsupport::ScopedWorkingFolder folder;
    const std::string path = (folder.path() / "p.protocols").string();
    testsupport::writeBytes(path, text);
    CProtocolList read;
    // A file written by hand in this layout must load.
    ASSERT_EQ(LoadProtocols(path, "", read), 0);
    ASSERT_EQ(read.size(), 1u);
    const CProtocolRecord& protocol = *read[0];
    ASSERT_EQ(protocol.headerFields.size(), 1u);
    const CFieldRecord& field = protocol.headerFields[0];
    struct Value {
        const char* lpszName;
        std::string read;
        const char* lpszWritten;
    };
    // Each attribute's loaded value is compared with its text in the file, numbers through
    // to_string, so a value read into the wrong member shows up by its name.
    const Value values[] = {
        {"protocol name", protocol.szName, "p"},
        {"target_platform", std::to_string(protocol.nTargetPlatform), "1"},
        {"based_protocol", std::to_string(protocol.nBasedProtocol), "0"},
        {"library_type", std::to_string(protocol.nLibraryType), "1"},
        {"field name", field.szName, "len"},
        {"max_length", field.szMaxLength, "4"},
        {"max_count", field.szMaxCount, "1"},
        {"unit", std::to_string(field.nUnit), "1"},
        {"data_type", field.szDataType, "int"},
        {"tag", field.szTag, "t"},
        {"type", std::to_string(field.nType), "3"},
        {"reinterpret_name", field.szReinterpretName, "r"},
        {"related_count", field.szRelatedCount, "c"},
        {"attribute", std::to_string(field.nAttribute), "1"},
        {"variant", std::to_string(field.nVariant), "2"},
        {"related_length", field.szRelatedLength, "l"},
    };
    for (const Value& value : values) EXPECT_EQ(value.read, value.lpszWritten) << value.lpszName;
    ASSERT_EQ(protocol.packets.size(), 2u);
    // The packet type is kept as text: "0x01" stays "0x01", and "0x2" stays "0x2".
    EXPECT_STREQ(protocol.packets[0].szType, "0x01");
    ASSERT_EQ(protocol.packets[0].fields.size(), 1u);
    EXPECT_STREQ(protocol.packets[0].fields[0].szName, "user");
    EXPECT_STREQ(protocol.packets[1].szName, "bye");
    // A packet element with no children loads with an empty field list.
    EXPECT_TRUE(protocol.packets[1].fields.empty());
    std::string written;
    ASSERT_TRUE(FormatProtocols(read, written));
    // Formatting what was read gives back the input text byte for byte.
    EXPECT_EQ(written, text);
}

// Where each record is looked for: header fields only inside <header> (one or several), packets and
// their fields only where they belong, in any order; other elements are passed over.
TEST(ProtocolFileTest, RecordsAreReadWhereTheyBelongInAnyOrder) {
    // The attributes every field needs; each case adds only the name. Here the element closes with
    // "/>" without a space.
    const std::string field = " max_length=\"\" max_count=\"\" unit=\"0\" data_type=\"\" tag=\"\" type=\"0\""
                              " reinterpret_name=\"\" related_count=\"\" attribute=\"0\" variant=\"0\""
                              " related_length=\"\"/>";
    const std::string protocol = "<protocol name=\"p\" target_platform=\"0\" based_protocol=\"0\" library_type=\"0\">";
    struct Case {
        std::string body;
        const char* lpszOutline;
    };
    // The cases, in order: a packet before the header, both read; two headers whose fields join in
    // order; a field directly under the protocol and a packet inside a <packets> element, neither
    // read; a packet inside a header, an unknown <note/>, and a header inside a packet, all passed
    // over.
    const Case cases[] = {
        {"<packet name=\"k\" type=\"0x1\"><field name=\"b\"" + field + "</packet><header><field name=\"a\"" + field +
             "</header>",
         "header a; packet k: b; "},
        {"<header><field name=\"a\"" + field + "</header><header><field name=\"b\"" + field + "</header>",
         "header a b; "},
        {"<field name=\"a\"" + field + "<packets><packet name=\"k\" type=\"0x1\"/></packets>", "header; "},
        {"<header><packet name=\"k\" type=\"0x1\"/></header><note/><packet name=\"k\" type=\"0x1\"><header/></packet>",
         "header; packet k:; "},
    };
    testsupport::ScopedWorkingFolder folder;
    const std::string path = (folder.path() / "p.protocols").string();
    for (const Case& c : cases) {
        // An unknown element after the protocol must not stop or change the load.
        testsupport::writeBytes(path, "<protocols>" + protocol + c.body + "</protocol><other/></protocols>");
        CProtocolList read;
        ASSERT_EQ(LoadProtocols(path, "", read), 0) << c.body;
        ASSERT_EQ(read.size(), 1u) << c.body;
        // The result is printed as "header a b; packet k: b; " so that each case is one string
        // compare.
        std::string outline = "header";
        for (const CFieldRecord& f : read[0]->headerFields) outline += std::string(" ") + f.szName;
        outline += "; ";
        for (const CPacketRecord& packet : read[0]->packets) {
            outline += std::string("packet ") + packet.szName + ":";
            for (const CFieldRecord& f : packet.fields) outline += std::string(" ") + f.szName;
            outline += "; ";
        }
        EXPECT_EQ(outline, c.lpszOutline) << c.body;
    }
}

}  // namespace
