// Creating and initialising documents: work-part style (InitializeCATPart,
// InitializeCATProduct, InitializeCATCGR, CreateV5File) and handle style
// (CreateV5CATPart, CreateV5CATProduct, CreateV5Cgr).
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "catv5/CatiaV5Session.h"
#include "catv5/K7RMaterial.h"
#include "cgr/CatV5CGR.h"
#include "core/data/MaterialCopy.h"
#include "core/document/CatiaV5File.h"
#include "core/document/DocumentFiles.h"
#include "core/platform/PathHelpers.h"
#include "core/platform/Platform.h"
#include "core/session/SessionState.h"
#include "core/session/TraceLog.h"
#include "core/text/Utf.h"
#include "journal/LogFile.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

namespace {

// A release index outside the writers' tables (negative or above 18).
constexpr int kUnknownRelease = -6220;

// The cast to int makes a negative release fail as well: 0 and 18 pass, -1 and 19 do not.
bool IsKnownRelease(K7RV5Rx release) { return static_cast<int>(release) >= 0 && static_cast<int>(release) <= 18; }

// The copy comes from malloc because InitializeCATPart releases these texts with std::free. Null
// gives null, the terminator is copied too, and a failed allocation throws, which the callers'
// catch blocks turn into a return code.
char* MallocCopy(const char* text) {
  if (text == nullptr) return nullptr;
  std::size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text, length + 1);
  return copy;
}

bool IsColourComponent(int value) { return value >= 0 && value <= 255; }

// A path can be written: an existing file is only tested, a new one is made and removed again.
bool ProbeWritable(const char* path) {
  // An existing file must not reach the "w" open below, because that mode would empty it.
  if (catv5::reader::V5FileAccess(path, 0) == 0) return catv5::reader::V5FileAccess(path, 2) == 0;
  std::FILE* probe = catv5::text::OpenFileUtf8(path, "w");
  if (probe == nullptr) return false;
  if (std::fclose(probe) != 0) return false;
  // A probe file that cannot be removed again makes the path count as not writable.
  return catv5::text::RemoveFileUtf8(path) == 0;
}

// The text after the last backslash must be ASCII; a path without one passes.
bool NameAfterBackslashIsAscii(const char* path) {
  // The check starts at the backslash itself, so in "C:\dir\a.CATPart" only "\a.CATPart" is
  // tested. Non-ASCII folder names pass, and so does a path written with forward slashes alone.
  const char* slash = std::strrchr(path, '\\');
  return slash == nullptr || CheckAsciiText(slash) == 0;
}

// The output path of a handle-style create: given, and ASCII after its last
// backslash (that refusal is traced). 0 or -5002.
int CheckOutputPath(const char* path) {
  if (path == nullptr) return -5002;
  if (!NameAfterBackslashIsAscii(path)) {
    TraceLine("Return: %d\n", -5002);
    return -5002;
  }
  return 0;
}

// The lowest release index an analysis kind needs, or -1 for an unknown kind.
int MinimumReleaseForAnalysis(int kind) {
  // The index is the analysis kind: kind 1 needs release 1, kinds 2 to 5 need release 4, and kind
  // 6 is already unknown.
  static constexpr std::array<int, 6> kMinimum = {0, 1, 4, 4, 4, 4};
  if (kind < 0 || kind >= static_cast<int>(kMinimum.size())) return -1;
  return kMinimum[static_cast<std::size_t>(kind)];
}

// One component out of range turns the whole colour white: (300, 10, 10) becomes (255, 255, 255),
// not (255, 10, 10).
void ClampColour(int& red, int& green, int& blue) {
  if (!IsColourComponent(red) || !IsColourComponent(green) || !IsColourComponent(blue)) red = green = blue = 255;
}

}  // namespace

// Uses up what the Initialize... calls left in the session and returns the id of the current
// document, or a negative code. The part is registered in the session here; the product and CGR
// constructors instead receive true as their last argument, where the handle-style creates pass
// false.
int CCatiaV5File::CreateV5File(char* fileName, bool keepId) {
  auto& session = SessionState();
  try {
    // CloseDocument reads this flag: while it is false, closing a document also erases its map
    // entry and deletes it.
    session.m_handleStyle = false;
    TraceLine("CCatV5Module::CreateV5File\n");
    TraceLine("FileName: %s\n", TraceText(fileName));
    if (fileName == nullptr) {
      TraceLine("Return: %d\n", -5002);
      return -5002;
    }
    std::optional<std::string> identifier;
    // The identifier has to be read while the old file is still untouched, so this comes before
    // the constructors get the path. Without a readable identifier the call ends with -6240.
    if (keepId) {
      identifier = ReadExistingDocumentId(fileName);
      if (!identifier) return -6240;
    }
    if (!ProbeWritable(fileName)) {
      TraceLine("Return: %d\n", -5001);
      return -5001;
    }
    if (!NameAfterBackslashIsAscii(fileName)) {
      TraceLine("Return: %d\n", -5002);
      return -5002;
    }
    const int type = GetFileTypeFromExtension(fileName);
    m_fileName = fileName;
    m_hasFileName = true;
    // This points into identifier, which therefore has to live until the constructor has run.
    const char* idText = identifier ? identifier->c_str() : nullptr;

    CCatiaV5File* document = nullptr;
    CCatV5Part* part = nullptr;
    switch (type) {
      case 0:
        // A part is refused after a failed InitializeCATPart or while another kind is initialised.
        // The failure flags last until CloseV5File clears them, so a repeated create gives -6011
        // again.
        if (m_partInitFailed || session.m_productInitialised || session.m_cgrInitialised) return -6011;
        if (!session.m_partInitialised) {
          session.m_partRelease = 0;
          session.m_partBodyType = 0;
        }
        part = new CCatV5Part(fileName, keepId, idText);
        document = part;
        break;
      case 1: {
        if (m_productInitFailed || session.m_partInitialised || session.m_cgrInitialised) return -6012;
        // The initialisation serves one product: the flag is dropped here and the stored release
        // is still used below. Without an initialisation the release is 0.
        if (!session.m_productInitialised) session.m_productRelease = 0;
        else session.m_productInitialised = false;
        // The scene switch is read and reset together, so it applies to this product and not to
        // the next one.
        const bool scenes = session.m_processScenes;
        session.m_processScenes = false;
        document = new CCatV5Product(fileName, static_cast<K7RV5Rx>(session.m_productRelease), scenes, keepId,
                                     idText, true);
        break;
      }
      case 3:
        if (m_cgrInitFailed || session.m_partInitialised || session.m_productInitialised) return -6013;
        // Release and option left from an earlier CGR must not leak into one created without
        // InitializeCATCGR. Unlike the product flag, m_cgrInitialised is not cleared in this
        // branch; CloseV5File does that.
        if (!session.m_cgrInitialised) {
          session.m_cgrRelease = 0;
          session.m_cgrOption = false;
        }
        document = new CCatV5CGR(fileName, static_cast<K7RV5Rx>(session.m_cgrRelease), session.m_cgrOption, true);
        break;
      default:
        return -5000;
    }
    // For a part or CGR the error state is shifted: -1 becomes -10000 and -2 becomes -10001.
    if (document->m_errorState < 0) {
      // A product whose output cannot be opened is refused with -10001.
      const int result = type == 1 ? -10001 : document->m_errorState - 9999;
      // A part is not in session.m_documents yet, so deleting it leaves no dangling entry.
      delete document;
      TraceLine("Return: %d\n", result);
      return result;
    }
    if (part != nullptr) {
      // Ids come from a counter that is raised before use, not from the map size, so closing a
      // document does not free its id for the next part.
      const int id = ++session.m_documentIdCounter;
      session.m_documents[id] = part;
      session.m_currentDocumentId = id;
      CCatiaV5Session::SetWorkPart(id);
      K7RPartOpt options;
      if (session.m_partInitialised) {
        options.release = static_cast<K7RV5Rx>(session.m_partRelease);
        // Only the pointer is lent; the session keeps ownership of the properties and of the name
        // and material inside them.
        options.defaultBodyProp = &session.m_defaultBodyProp;
      } else {
        // Without InitializeCATPart the part gets K7R_V5R10 and a fresh property set, which stays
        // in options to be destroyed with it.
        options.release = K7R_V5R10;
        options.defaultBodyProp = new K7RBodyProp();
        options.defaultBodyProp->bodyType = 0;
      }
      const bool lent = session.m_partInitialised;
      try {
        part->InitializePartDocument(&options, true);
      } catch (...) {
        // The rethrow destroys options while unwinding, so the session's pointer has to be taken
        // out first. The outer handler then returns -5601.
        if (lent) options.defaultBodyProp = nullptr;
        throw;
      }
      // The session's properties were lent: the options must not destroy them.
      if (lent) options.defaultBodyProp = nullptr;
      // The initialisation is used up: the next part needs its own InitializeCATPart or gets the
      // defaults above.
      session.m_partInitialised = false;
    }
    TraceLine("Return: %d\n", session.m_currentDocumentId);
    return session.m_currentDocumentId;
  } catch (...) {
    return -5601;
  }
}

// Creates the document first, because the journal is opened on the work part. The journal's
// outcome goes to journalStatus alone, so a journal that fails to open does not change the
// returned id. After an exception journalStatus keeps the caller's value.
int CCatiaV5File::CreateV5File(char* fileName, char* journalPath, int& journalStatus, bool keepId) {
  try {
    const int result = CreateV5File(fileName, keepId);
    journalStatus = OpenJournal(WorkPartDocument(), journalPath, nullptr);
    return result;
  } catch (...) {
    return -5601;
  }
}

// Copies the caller's properties into the session for the next CreateV5File. The old defaults are
// reset before the checks, so a refused call does not bring them back. Values out of range are
// mostly left unset without an error.
int CCatiaV5File::InitializeCATPart(K7RBodyProp* properties, K7RV5Rx release) {
  auto& session = SessionState();
  try {
    TraceLine("CCatV5Module::InitializeCATPart\n");
    if (properties != nullptr) {
      TraceLine("EntityName: %s\n", TraceText(properties->entityName));
      TraceLine("Color: %d %d %d\n", properties->red, properties->green, properties->blue);
      TraceLine("Layer: %d\n", properties->layer);
      TraceLine("Visibility: %d\n", static_cast<int>(properties->visibility));
      TraceLine("BodyType: %d\n", properties->bodyType);
      TraceLine("Release: %d\n", static_cast<int>(release));
      TraceLine("CurveLineType: %d\n", properties->curveLineType);
      TraceLine("CurveLineThickness: %d\n", properties->curveLineThickness);
      TraceLine("EdgeLineType: %d\n", properties->edgeLineType);
      TraceLine("EdgeLineThickness: %d\n", properties->edgeLineThickness);
    }
    K7RBodyProp& defaults = session.m_defaultBodyProp;
    // The name was allocated with malloc and the material with new, so each needs its own way of
    // release. The pointers are nulled at once because a later step can return or throw.
    std::free(defaults.entityName);
    defaults.entityName = nullptr;
    delete defaults.material;
    defaults.material = nullptr;
    // -1 means not given. It lies outside the accepted colour and layer ranges, so it cannot be
    // mistaken for a real value.
    defaults.red = defaults.green = defaults.blue = -1;
    defaults.layer = -1;
    defaults.bodyType = 0;
    defaults.visibility = K7R_SHOW;
    defaults.curveLineType = defaults.curveLineThickness = -1;
    defaults.edgeLineType = defaults.edgeLineThickness = -1;

    // Only indexes 0..18 have a row in the writers' tables: any other is refused.
    if (!IsKnownRelease(release)) {
      CCatiaV5File* work = WorkPartDocument();
      if (work != nullptr && work->m_journalOn) CLogFile::InitCatpart(release, properties, work);
      return kUnknownRelease;
    }

    int result = 0;
    // A second initialisation before the create is an error that also blocks the create: this call
    // gives -6003 and CreateV5File then gives -6011 for a part.
    if (session.m_partInitialised) {
      m_partInitFailed = 1;
      result = -6003;
    }
    // A mix of kinds marks all three as failed, so CreateV5File refuses parts, products and CGRs
    // alike until CloseV5File. This result replaces the -6003 set above.
    if (session.m_productInitialised || session.m_cgrInitialised) {
      m_partInitFailed = m_productInitFailed = m_cgrInitFailed = 1;
      result = -6009;
    } else if (properties == nullptr) {
      m_partInitFailed = 1;
      result = -6003;
    }
    if (properties != nullptr) {
      // Body types 1 and 3 need release index 4 or higher: type 1 with release 3 is refused, with
      // release 4 it is accepted.
      if (release < 4 && (properties->bodyType == 1 || properties->bodyType == 3)) {
        m_partInitFailed = 1;
        TraceLine("Return: %d\n", -6003);
        return -6003;
      }
      session.m_partBodyType = properties->bodyType;
      defaults.bodyType = properties->bodyType;
      if (result == 0) {
        session.m_partInitialised = true;
        session.m_partRelease = release;
        defaults.visibility = properties->visibility;
        defaults.curveLineType = properties->curveLineType;
        defaults.curveLineThickness = properties->curveLineThickness;
        defaults.edgeLineType = properties->edgeLineType;
        defaults.edgeLineThickness = properties->edgeLineThickness;
        // The colour is taken whole or not at all: (10, 20, 256) leaves all three at -1.
        if (IsColourComponent(properties->red) && IsColourComponent(properties->green) &&
            IsColourComponent(properties->blue)) {
          defaults.red = properties->red;
          defaults.green = properties->green;
          defaults.blue = properties->blue;
        }
        // The further text is taken only together with a valid layer. Layer 1000 drops both, and a
        // text of 256 characters is ignored, not shortened.
        if (properties->layer >= 0 && properties->layer <= 999) {
          defaults.layer = properties->layer;
          const std::size_t length = properties->furtherText != nullptr ? std::strlen(properties->furtherText) : 0;
          if (length >= 1 && length <= 255) {
            std::free(defaults.furtherText);
            defaults.furtherText = MallocCopy(properties->furtherText);
          }
        }
        if (properties->entityName != nullptr && properties->entityName[0] != '\0') {
          defaults.entityName = MallocCopy(properties->entityName);
        }
        if (properties->material != nullptr) {
          const K7RMaterial& material = *properties->material;
          // A material without analysis counts as kind 0, which every known release accepts.
          const int kind = material.analysis != nullptr ? material.analysis->kind : 0;
          const int minimum = MinimumReleaseForAnalysis(kind);
          // Only the material is dropped here. Kind 2 with release 3 returns -6101, yet the part
          // stays initialised and CreateV5File can go on without a material.
          if (minimum < 0 || static_cast<int>(release) < minimum) {
            result = -6101;
          } else {
            // The session gets the material only when it is complete; if a copy step throws,
            // defaults.material stays null.
            auto copy = std::make_unique<K7RMaterial>();
            copy->name = MallocCopy(material.name != nullptr ? material.name : "New Material");
            copy->inheritanceMode = material.inheritanceMode;
            copy->rendering = material.rendering;
            // The reference is to the copy, so the colour corrections do not touch the caller's
            // material.
            K7RRendering& r = copy->rendering;
            ClampColour(r.ambientRed, r.ambientGreen, r.ambientBlue);
            ClampColour(r.diffuseRed, r.diffuseGreen, r.diffuseBlue);
            ClampColour(r.specularRed, r.specularGreen, r.specularBlue);
            ClampColour(r.transparencyRed, r.transparencyGreen, r.transparencyBlue);
            AnalysisStandIn standIn(properties->material);
            copy->analysis = CopyAnalysis(properties->material->analysis);
            defaults.material = copy.release();
          }
        }
      }
    }
    TraceLine("Return: %d\n", result);
    return result;
  } catch (...) {
    CCatiaV5File* work = WorkPartDocument();
    if (work != nullptr && work->m_journalOn) CLogFile::InitCatpart(release, properties, work);
    return -5603;
  }
}

// A second call returns -6008 but still stores its release; the failure flag then makes
// CreateV5File refuse the product with -6012.
int CCatiaV5File::InitializeCATProduct(K7RV5Rx release) {
  auto& session = SessionState();
  try {
    TraceLine("CCatV5Module::InitializeCATProduct\n");
    TraceLine("Release: %d\n", static_cast<int>(release));
    int result = 0;
    if (session.m_productInitialised) {
      m_productInitFailed = 1;
      result = -6008;
    }
    if (session.m_partInitialised || session.m_cgrInitialised) {
      m_partInitFailed = m_productInitFailed = m_cgrInitFailed = 1;
      result = -6010;
    } else {
      session.m_productInitialised = true;
      // As unsigned, a negative release becomes a huge number, so one comparison refuses both -1
      // and 19. The flag set just before is taken back.
      if (static_cast<unsigned>(release) > 18) {
        session.m_productInitialised = false;
        result = -6010;
      } else {
        session.m_productRelease = release;
      }
    }
    TraceLine("Return: %d\n", result);
    return result;
  } catch (...) {
    return -5603;
  }
}

// The session is changed only after every check has passed, so a second call returns -6014 and
// keeps the first release.
int CCatiaV5File::InitializeCATCGR(K7RV5Rx release, bool option) {
  auto& session = SessionState();
  // Every table of the CGR writer has a row per release index 0..18: any other is refused.
  if (!IsKnownRelease(release)) return kUnknownRelease;
  if (session.m_cgrInitialised) {
    m_cgrInitFailed = 1;
    return -6014;
  }
  if (session.m_partInitialised || session.m_productInitialised) {
    m_partInitFailed = m_productInitFailed = m_cgrInitFailed = 1;
    return -6015;
  }
  session.m_cgrRelease = static_cast<int>(release);
  // The option is only switched on here; CloseV5File, or a CGR created without initialisation,
  // switches it off.
  if (option) session.m_cgrOption = true;
  session.m_cgrInitialised = true;
  return 0;
}

namespace {

// Checks the output path and, when the host keeps the identifier, reads it from the existing file.
int PrepareOutput(const char* path, bool keepIdentifier, std::optional<std::string>& identifier) {
  // The path is checked first because the identifier is read from it. Without keepIdentifier the
  // identifier stays empty and the callers pass null to the constructor.
  if (int refused = CheckOutputPath(path); refused != 0) return refused;
  if (keepIdentifier) {
    identifier = ReadExistingDocumentId(path);
    if (!identifier) return -6240;
  }
  return 0;
}

// Opens the new document's journal when the host asked for one; false when it cannot be opened.
template <typename Document, typename Options>
bool StartJournal(Document& document, const Options& options) {
  // A journal that was not asked for counts as success.
  if (!options.journal) return true;
  if (document.OpenJournal(&document, options.journalPath, options.outputPath) < 0) return false;
  // Set only once the journal is open, because the closing code calls CloseJournal whenever this
  // flag is on.
  document.m_journalOn = 1;
  return true;
}

}  // namespace

// Builds the part without the session's initialisation: release and properties come from options.
// The part belongs to a unique_ptr until the handle takes it, so each early return destroys it.
int CCatiaV5File::CreateV5CATPart(K7RPartOpt* options, CK7RCATPart*& handle) {
  try {
    if (options == nullptr) return -5002;
    // Cleared before the remaining checks, so a later refusal leaves the caller with a null
    // handle.
    handle = nullptr;
    if (!IsKnownRelease(options->release)) return kUnknownRelease;
    std::optional<std::string> identifier;
    if (int refused = PrepareOutput(options->outputPath, options->keepIdentifier != 0, identifier); refused != 0)
      return refused;
    auto part = std::make_unique<CCatV5Part>(options->outputPath, options->keepIdentifier != 0,
                                             identifier ? identifier->c_str() : nullptr);
    if (part->m_errorState < 0) return -10001;
    if (!StartJournal(*part, *options)) return -5406;
    {
      // The block ends the life of standIn right after the part is initialised. Missing body
      // properties give it a null material.
      AnalysisStandIn standIn(options->defaultBodyProp != nullptr ? options->defaultBodyProp->material : nullptr);
      part->InitializePartDocument(options, false);
    }
    // The handle object is allocated while the unique_ptr still owns the part, so a failed
    // allocation frees the part. get() must come before release(), which empties the pointer.
    auto* inside = new CK7RCATPartInside();
    inside->m_part = part.get();
    inside->m_document = part.release();
    inside->m_module = this;
    handle = inside;
    return 0;
  } catch (...) {
    return -5601;
  }
}

// Follows the same steps as CreateV5CATPart, but the constructor takes release and scene switch
// directly and no separate initialising call follows.
int CCatiaV5File::CreateV5CATProduct(K7RProdOpt* options, CK7RCATProduct*& handle) {
  try {
    if (options == nullptr) return -5002;
    handle = nullptr;
    if (!IsKnownRelease(options->release)) return kUnknownRelease;
    std::optional<std::string> identifier;
    if (int refused = PrepareOutput(options->outputPath, options->keepIdentifier != 0, identifier); refused != 0)
      return refused;
    auto product = std::make_unique<CCatV5Product>(options->outputPath, options->release, options->sceneSwitch != 0,
                                                   options->keepIdentifier != 0,
                                                   identifier ? identifier->c_str() : nullptr, false);
    if (product->m_errorState < 0) return -10001;
    if (!StartJournal(*product, *options)) return -5406;
    auto* inside = new CK7RCATProductInside();
    inside->m_product = product.get();
    inside->m_document = product.release();
    inside->m_module = this;
    handle = inside;
    return 0;
  } catch (...) {
    return -5601;
  }
}

// A CGR keeps no identifier, so the path is checked directly and not through PrepareOutput.
int CCatiaV5File::CreateV5Cgr(K7RCgrOpt* options, CK7RCATCgr*& handle) {
  try {
    if (options == nullptr) return -5002;
    handle = nullptr;
    if (!IsKnownRelease(options->release)) return kUnknownRelease;
    if (int refused = CheckOutputPath(options->outputPath); refused != 0) return refused;
    auto cgr = std::make_unique<CCatV5CGR>(options->outputPath, options->release, options->cgrOption != 0, false);
    if (cgr->m_errorState < 0) return -10001;
    if (!StartJournal(*cgr, *options)) return -5601;
    auto* inside = new CK7RCATCgrInside();
    inside->m_cgr = cgr.get();
    // From here the handle refers to the document, and CloseV5CATCgr saves it through m_document.
    inside->m_document = cgr.release();
    inside->m_module = this;
    handle = inside;
    return 0;
  } catch (...) {
    return -5601;
  }
}
