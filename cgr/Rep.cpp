#include "cgr/Rep.h"

CRep::CRep(CCatiaV5File* document, int kind) : m_kind(kind), m_document(document) {}

// The base owns nothing.
CRep::~CRep() = default;
