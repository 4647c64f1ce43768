// The 3D annotations of a CGR document (release index 4 and later): the
// tolerancing XML and the framing of its stream, and the scene-graph blocks
// that draw each annotation and each annotation view plane.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/ContainerObject.h"

class CCatiaV5File;
class K7RCGRAnnotation;
class K7RCGRGraphicPrimitive;

namespace catv5::cgr {

// The string of the annotation's first geometric text that has one; null when none.
const char* CgrAnnotationText(const K7RCGRAnnotation& annotation);
// " (" and the text's first six bytes and " ...)" (cut back to a UTF-8
// character boundary), or the text and ")", or " )" at release index 4 and
// ")" later when there is no text.
std::string CgrAnnotationPreview(const char* text, int release);
// The type's label, the per-type number and the preview, e.g. "Text.1 (Hello)".
std::string CgrAnnotationName(int type, int number, const char* text, int release);
// The XML type code of an annotation type ("1" for an unknown type).
const char* CgrAnnotationTypeCode(int type);
// The text with &, <, > and " replaced by their XML entities.
std::string XmlEscaped(std::string_view text);

// The tolerancing XML of the document's annotations and view planes; for
// release index 7 and later with each annotation's and view plane's block in
// Base64. -1 for a release index below 4 or outside 0..18.
int BuildTolerancingXml(const CCatiaV5File& document, std::string& xml);
// The bytes of the XML stream for the release index: the hex form with a line
// feed at 4, the plain text at 5 and 6, the compressed form from 7. -1 when
// the compression fails or the release index is below 4.
int FrameTolerancingStream(const std::string& xml, int release, std::vector<std::uint8_t>& bytes);

// The compressor of the XML stream, zlib's compress2 in its own types; a test
// replaces it to make the compression fail.
using CompressFunction = int (*)(unsigned char* out, unsigned long* outLength, const unsigned char* in,
                                 unsigned long inLength, int level);
extern CompressFunction g_compress;

}  // namespace catv5::cgr

// Appends the record of one 2D primitive to a block's hex text and returns its
// counted size (0 for arrow symbols and unknown kinds). An unknown kind
// appends nothing.
int AppendGraphicPrimitiveRecord(const K7RCGRGraphicPrimitive& primitive, std::string& hex, int release);

// The XML stream: the framed bytes of the tolerancing XML, kept as bytes in
// the content and registered as CGR stream 13.
class CCGRAnnotMainDataStream3Block : public CContainerObject {
public:
  // 0, or -1 when the XML or its compression fails (nothing kept or
  // registered); below release index 4 registered with no content.
  int BuildContent(CCatiaV5File& document);
  std::size_t m_xmlLength = 0;
};

// The annotations' scene-graph block. Release index 4 to 6: every annotation,
// as hex text (the key is not used); from 7: the annotation of the key, as
// Base64 text. Empty below release index 4.
class CCGRAnnotMainDataStream4Block : public CContainerObject {
public:
  int BuildContent(const CCatiaV5File& document, int key);
  // The stream of release index 4 to 6, registered as CGR stream 14; nothing
  // is registered for other release indexes, whose blocks go into the XML.
  int BuildContent(CCatiaV5File& document);
};

// The view planes' scene-graph block, in the same forms (CGR stream 15).
class CCGRAnnotMainDataStream5Block : public CContainerObject {
public:
  int BuildContent(const CCatiaV5File& document, int key);
  int BuildContent(CCatiaV5File& document);
};
