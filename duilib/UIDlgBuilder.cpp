/*
 * Turns a layout XML document into a tree of controls. CDialogBuilder's two entry points parse a
 * file or a buffer with pugixml and pass the document to BuildDocument, which runs one Builder
 * over the root element. BuildNode dispatches on the tag: Font and Window elements configure the
 * paint manager, Include loads another layout in place, and any other tag becomes a control made
 * by CreateBuiltIn or else by the callback. A control gets all its attributes before its children
 * are built, and it joins its parent only after its own subtree is complete.
 */
#include "UIDlgBuilder.h"

#include <pugixml.hpp>

#include <string>

#include "UIButton.h"
#include "UICombo.h"
#include "UIContainer.h"
#include "UIEdit.h"
#include "UILabel.h"
#include "UIList.h"
#include "UIManager.h"
#include "UIProgress.h"
#include "UIUtil.h"

namespace DuiLib {
namespace {

// Includes may nest, but not without end.
const int kMaxIncludeDepth = 8;

// pugixml hands back tags, attribute names and values as UTF-8; this converts one by its byte
// length.
std::wstring Wide(const char* text) { return util::Utf8ToWide(text, strlen(text)); }

// Maps a tag, case-sensitively, to a new built-in control that the caller then owns. Any other tag
// gives nullptr, and BuildNode then offers it to the callback.
CControlUI* CreateBuiltIn(const std::wstring& tag) {
    if (tag == L"Control") return new CControlUI;
    if (tag == L"Container") return new CContainerUI;
    if (tag == L"VerticalLayout") return new CVerticalLayoutUI;
    if (tag == L"HorizontalLayout") return new CHorizontalLayoutUI;
    if (tag == L"TabLayout") return new CTabLayoutUI;
    if (tag == L"Label") return new CLabelUI;
    if (tag == L"Text") return new CTextUI;
    if (tag == L"Button") return new CButtonUI;
    if (tag == L"Option") return new COptionUI;
    if (tag == L"Edit") return new CEditUI;
    if (tag == L"RichEdit") return new CRichEditUI;
    if (tag == L"Combo") return new CComboUI;
    if (tag == L"ListLabelElement") return new CListLabelElementUI;
    if (tag == L"List") return new CListUI;
    if (tag == L"ListContainerElement") return new CListContainerElementUI;
    if (tag == L"Progress") return new CProgressUI;
    return nullptr;
}

// Holds the callback and manager for one build. Both may be null: then unknown tags are dropped
// and Font and Window elements change nothing.
class Builder {
public:
    Builder(IDialogBuilderCallback* callback, CPaintManagerUI* manager) : m_callback(callback), m_manager(manager) {}

    // Builds the children of a node into parent (or returns the first control when there is
    // no parent).
    CControlUI* BuildChildren(const pugi::xml_node& node, CContainerUI* parent, int depth) {
        // With a parent, BuildNode has already added each child, so the return value only matters
        // to a parentless build or to a Window element that passes it on.
        CControlUI* first = nullptr;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Text, comments and other non-element nodes are skipped.
            if (child.type() != pugi::node_element) continue;
            CControlUI* built = BuildNode(child, parent, depth);
            // Example: three sibling elements with no parent give the first control, and the other
            // two are deleted. Font elements return nullptr and so never take the root's place.
            if (built && !parent && first) {
                delete built;  // without a parent only one root can be kept
                continue;
            }
            if (built && !first) first = built;
        }
        return first;
    }

    // Returns the control built for node, already added to parent when there is one. It returns
    // nullptr for Font, for an unknown or uncreatable tag, and for a failed Include.
    CControlUI* BuildNode(const pugi::xml_node& node, CContainerUI* parent, int depth) {
        const std::wstring tag = Wide(node.name());
        if (tag == L"Font") {
            ReadFont(node);
            return nullptr;
        }
        // Include keeps the same parent, so the included root lands where the Include element
        // stood.
        if (tag == L"Include") return Include(node, parent, depth);
        if (tag == L"Window") {
            ReadWindow(node);
            // A Window element makes no control: its children go straight into parent, and without
            // a parent the first of them becomes the root.
            return BuildChildren(node, parent, depth);
        }
        CControlUI* control = CreateBuiltIn(tag);
        // The callback is asked only when the tag is not built in, so it cannot replace a built-in
        // tag.
        if (!control && m_callback) control = m_callback->CreateControl(tag.c_str());
        if (!control) return nullptr;
        // Attributes go in before any child exists and before the control joins its parent.
        for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
            control->SetAttribute(Wide(attribute.name()).c_str(), Wide(attribute.value()).c_str());
        }
        // Only a control that answers the Container interface gets children; child elements of any
        // other control are ignored.
        if (auto* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"))) {
            BuildChildren(node, container, depth);
        }
        // Added last, once its subtree is finished.
        if (parent) parent->Add(control);
        return control;
    }

    CControlUI* Include(const pugi::xml_node& node, CContainerUI* parent, int depth) {
        // Depth counts Include levels only. At kMaxIncludeDepth the element builds nothing, so a
        // layout that includes itself stops after eight loads.
        if (depth >= kMaxIncludeDepth) return nullptr;
        pugi::xml_document document;
        // The source name resolves like any layout name: an absolute path, a zip entry, or a file
        // under the resource path.
        if (!Load(Wide(node.attribute("source").value()), document)) return nullptr;
        // The loaded document is gone when this returns; only the controls built from it outlive
        // it.
        return BuildNode(document.document_element(), parent, depth + 1);
    }

    // Shared by Include and CDialogBuilder::Create. With encoding_auto, pugixml detects the text's
    // encoding from its bytes.
    static bool Load(const std::wstring& file, pugi::xml_document& document) {
        std::string bytes;
        if (!CPaintManagerUI::LoadResourceFile(file.c_str(), bytes)) return false;
        return document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    }

private:
    void ReadFont(const pugi::xml_node& node) {
        if (!m_manager) return;
        TFontInfo font;
        // Missing attributes fall back to the default face, size 12, not bold, underlined or
        // italic, and id 0. A later Font with the same id replaces the earlier one in AddFont.
        font.face = Wide(node.attribute("name").as_string("微软雅黑"));
        font.size = node.attribute("size").as_int(12);
        font.bold = node.attribute("bold").as_bool();
        font.underline = node.attribute("underline").as_bool();
        font.italic = node.attribute("italic").as_bool();
        m_manager->AddFont(node.attribute("id").as_int(0), font, node.attribute("default").as_bool());
    }

    // Only the seven names listed are recognised; any other attribute of Window is ignored.
    void ReadWindow(const pugi::xml_node& node) {
        if (!m_manager) return;
        for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
            const std::string name = attribute.name();
            const std::wstring value = Wide(attribute.value());
            if (name == "size") m_manager->SetInitSize(util::ParseSize(value.c_str()));
            else if (name == "caption") m_manager->SetCaptionRect(util::ParseRect(value.c_str()));
            else if (name == "sizebox") m_manager->SetSizeBox(util::ParseRect(value.c_str()));
            else if (name == "mininfo") m_manager->SetMinInfo(util::ParseSize(value.c_str()));
            else if (name == "roundcorner") m_manager->SetRoundCorner(util::ParseSize(value.c_str()));
            else if (name == "defaultbutton") m_manager->SetDefaultButton(value.c_str());
            else if (name == "cancelbutton") m_manager->SetCancelButton(value.c_str());
        }
    }

    IDialogBuilderCallback* m_callback;
    CPaintManagerUI* m_manager;
};

// A parent that is not a container makes the build fail before anything is created. Only a
// parentless root is bound to the manager here.
CControlUI* BuildDocument(pugi::xml_document& document, IDialogBuilderCallback* callback,
                          CPaintManagerUI* manager, CControlUI* parent) {
    Builder builder(callback, manager);
    auto* container = parent ? static_cast<CContainerUI*>(parent->GetInterface(L"Container")) : nullptr;
    if (parent && !container) return nullptr;
    CControlUI* root = builder.BuildNode(document.document_element(), container, 0);
    if (root && !parent && manager) root->SetManager(manager, nullptr, false);
    return root;
}

}  // namespace

// The second parameter is accepted and ignored; a null file name gives nullptr.
CControlUI* CDialogBuilder::Create(LPCTSTR layoutFile, LPCTSTR, IDialogBuilderCallback* callback,
                                   CPaintManagerUI* manager, CControlUI* parent) {
    if (!layoutFile) return nullptr;
    pugi::xml_document document;
    if (!Builder::Load(layoutFile, document)) return nullptr;
    return BuildDocument(document, callback, manager, parent);
}

CControlUI* CDialogBuilder::CreateFromText(const char* xml, size_t length, IDialogBuilderCallback* callback,
                                           CPaintManagerUI* manager, CControlUI* parent) {
    pugi::xml_document document;
    // A null buffer or text that does not parse gives nullptr; length is in bytes.
    if (!xml || !document.load_buffer(xml, length, pugi::parse_default, pugi::encoding_auto)) return nullptr;
    return BuildDocument(document, callback, manager, parent);
}

}  // namespace DuiLib
