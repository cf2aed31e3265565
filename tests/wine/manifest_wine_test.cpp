// Each built program carries its application manifest as RT_MANIFEST 1:
// read back from the executable, parsed by MSXML, accepted by the system's
// side-by-side loader, and saying what Windows 10 and 11 need (Common
// Controls 6, the supported systems, DPI awareness, the execution level).
#include <windows.h>
#include <msxml2.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "com_ptr.h"
#include "version.h"

namespace {

struct Program {
  const char* name;
  const char* path;
  const wchar_t* executionLevel;
};

// MSXML 3's document, which every Windows has (the import libraries hold
// neither GUID).
constexpr GUID kDomDocument30 = {0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
constexpr GUID kXmlDomDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// Namespaces of the manifest schema, by the prefixes the queries use.
constexpr wchar_t kNamespaces[] =
    L"xmlns:a='urn:schemas-microsoft-com:asm.v1' xmlns:v3='urn:schemas-microsoft-com:asm.v3' "
    L"xmlns:c='urn:schemas-microsoft-com:compatibility.v1' "
    L"xmlns:ws='http://schemas.microsoft.com/SMI/2005/WindowsSettings'";

// Maps the executable as data, so none of its code runs. An empty result covers a file that cannot
// be opened as well as one without the resource; SetUp turns both into a failure.
std::string ManifestOf(const char* path) {
  HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return {};
  std::string text;
  if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */)) {
    const DWORD size = SizeofResource(module, found);
    // The locked pointer leads into the mapped file, so the text is copied before FreeLibrary
    // takes the mapping away.
    if (const void* bytes = LockResource(LoadResource(module, found))) text.assign(static_cast<const char*>(bytes), size);
  }
  FreeLibrary(module);
  return text;
}

std::wstring Wide(const std::string& utf8) {
  // UTF-8 never needs fewer bytes than UTF-16 needs units (a three-byte character becomes one
  // unit), so the byte count is large enough and the result is only cut down afterwards.
  std::wstring wide(utf8.size(), L'\0');
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), static_cast<int>(wide.size()));
  // The call returns 0 for empty input or on failure, and both give an empty string.
  wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return wide;
}

// Owns one BSTR for the length of a call: a temporary passed as an argument lives until the full
// expression ends, so the callee can use the string and nothing leaks. Copying is ruled out
// because the string would be freed twice.
class BString {
 public:
  explicit BString(const std::wstring& text) : value(SysAllocString(text.c_str())) {}
  ~BString() { SysFreeString(value); }
  BString(const BString&) = delete;
  BString& operator=(const BString&) = delete;
  operator BSTR() const { return value; }

 private:
  BSTR value;
};

class Manifest : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    text = ManifestOf(GetParam().path);
    ASSERT_FALSE(text.empty()) << GetParam().path << " has no RT_MANIFEST 1";
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(kDomDocument30, nullptr, CLSCTX_INPROC_SERVER, kXmlDomDocument2, reinterpret_cast<void**>(document.Receive()))));
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // loadXML answers text that does not parse with S_FALSE, which SUCCEEDED accepts, so the
    // separate flag is what tells whether a document was loaded.
    ASSERT_TRUE(SUCCEEDED(document->loadXML(BString(Wide(text)), &loaded)));
    ASSERT_EQ(loaded, VARIANT_TRUE) << "not well-formed:\n" << text;
    // XPath rather than MSXML 3's older default.
    ASSERT_TRUE(SetProperty(L"SelectionLanguage", L"XPath"));
    // Binds the prefixes a, v3, c and ws. The elements are in namespaces, and an XPath query
    // without a prefix would not find them.
    ASSERT_TRUE(SetProperty(L"SelectionNamespaces", kNamespaces));
  }

  bool SetProperty(const wchar_t* name, const wchar_t* value) {
    // This local VARIANT hides the fixture's text member. It owns its string, which VariantClear
    // frees after the call.
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(value);
    const bool set = SUCCEEDED(document->setProperty(BString(name), text));
    VariantClear(&text);
    return set;
  }

  void TearDown() override {
    // The document has to be released while COM is still initialised on this thread.
    document = ComPtr<IXMLDOMDocument2>();
    CoUninitialize();
  }

  // The text of the one node `query` selects; "(missing)" when none.
  std::wstring Select(const wchar_t* query) {
    ComPtr<IXMLDOMNode> node;
    // A query that matches nothing gives S_FALSE, a success code, so the result is compared with
    // S_OK itself.
    if (document->selectSingleNode(BString(query), node.Receive()) != S_OK || !node) return L"(missing)";
    BSTR value = nullptr;
    std::wstring result = L"(missing)";
    if (SUCCEEDED(node->get_text(&value)) && value) result = value;
    SysFreeString(value);
    return result;
  }

  // Collects the text of all matching nodes; order and repetitions are lost in the set. A failed
  // query gives an empty set.
  std::set<std::wstring> SelectAll(const wchar_t* query) {
    std::set<std::wstring> values;
    ComPtr<IXMLDOMNodeList> nodes;
    if (FAILED(document->selectNodes(BString(query), nodes.Receive())) || !nodes) return values;
    for (;;) {
      ComPtr<IXMLDOMNode> node;
      // The end of the list is S_FALSE with a null node, not an error.
      if (nodes->nextNode(node.Receive()) != S_OK || !node) break;
      BSTR value = nullptr;
      if (SUCCEEDED(node->get_text(&value)) && value) values.insert(value);
      SysFreeString(value);
    }
    return values;
  }

  std::string text;
  ComPtr<IXMLDOMDocument2> document;
};

TEST_P(Manifest, NamesTheProgramWithTheBuildsVersionAndArchitecture) {
  EXPECT_EQ(Select(L"/a:assembly/@manifestVersion"), L"1.0");
  // For OrvaneSetup the expected name is "Vellumo.OrvaneSetup".
  EXPECT_EQ(Select(L"/a:assembly/a:assemblyIdentity/@name"), L"Vellumo." + Wide(GetParam().name));
  EXPECT_EQ(Select(L"/a:assembly/a:assemblyIdentity/@type"), L"win32");
  EXPECT_EQ(Select(L"/a:assembly/a:assemblyIdentity/@version"), Wide(VELLUMO_VERSION_TEXT));
  // This test is built by the same compiler as the programs it reads.
  EXPECT_EQ(Select(L"/a:assembly/a:assemblyIdentity/@processorArchitecture"),
            sizeof(void*) == 8 ? L"amd64" : L"x86");
}

TEST_P(Manifest, AsksForCommonControlsSix) {
  // The shared start of the four queries. Each joined string is a temporary that lives until
  // Select has returned.
  const wchar_t* identity = L"/a:assembly/a:dependency/a:dependentAssembly/a:assemblyIdentity";
  EXPECT_EQ(Select((std::wstring(identity) + L"/@name").c_str()), L"Microsoft.Windows.Common-Controls");
  EXPECT_EQ(Select((std::wstring(identity) + L"/@version").c_str()), L"6.0.0.0");
  EXPECT_EQ(Select((std::wstring(identity) + L"/@publicKeyToken").c_str()), L"6595b64144ccf1df");
  EXPECT_EQ(Select((std::wstring(identity) + L"/@processorArchitecture").c_str()), L"*");
}

TEST_P(Manifest, RequestsItsExecutionLevel) {
  // The elements carry the v3 prefix but the attribute has none, since an attribute written
  // without a prefix belongs to no namespace.
  EXPECT_EQ(Select(L"/a:assembly/v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel/@level"),
            GetParam().executionLevel);
  EXPECT_EQ(Select(L"/a:assembly/v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel/@uiAccess"),
            L"false");
}

TEST_P(Manifest, SupportsWindowsSevenToEleven) {
  const std::set<std::wstring> windows7To11 = {
      L"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
      L"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
      L"{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
      L"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
  };
  // The sets must be equal, so an additional system identifier fails the test just as a missing
  // one does.
  EXPECT_EQ(SelectAll(L"/a:assembly/c:compatibility/c:application/c:supportedOS/@Id"), windows7To11);
}

TEST_P(Manifest, IsSystemDpiAware) {
  EXPECT_EQ(Select(L"/a:assembly/v3:application/v3:windowsSettings/ws:dpiAware"), L"true");
}

// The system's own reader of manifests takes it, Common Controls 6 included.
TEST_P(Manifest, MakesAnActivationContext) {
  ACTCTXA request{};
  request.cbSize = sizeof request;
  // Tells the loader that lpResourceName is filled in; the manifest is then taken from that
  // resource of the executable in lpSource.
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = GetParam().path;
  request.lpResourceName = MAKEINTRESOURCEA(1);
  HANDLE context = CreateActCtxA(&request);
  ASSERT_NE(context, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  // The context is only created and released, never activated, so the test's own process keeps its
  // settings.
  ReleaseActCtx(context);
}

// Runs every test above once for each program. The last argument makes the program's name the end
// of the test's name, as in Programs/Manifest.IsSystemDpiAware/OrvaneSetup, so these names must be
// unique and made of characters GoogleTest allows.
INSTANTIATE_TEST_SUITE_P(
    Programs, Manifest,
    ::testing::Values(Program{"VellumoAppServiceSetup", VELLUMO_MANAGER_EXE, L"asInvoker"},
                      Program{"OrvaneSetup", ORVANE_SETUP_EXE, L"asInvoker"},
                      Program{"QuenloSetup", QUENLO_SETUP_EXE, L"asInvoker"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
