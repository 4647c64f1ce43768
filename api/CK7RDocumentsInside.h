// Implementations of the document handles. Each holds its document twice (as the
// kind's object and as the document object whose journal and fields it reads)
// and the module object that created it; it owns the document.
#pragma once

#include "catv5/CK7RDocuments.h"
#include "catv5/MerolinExtension.h"

class CCatiaV5File;
class CCatV5Module;
class CCatV5Product;

class CK7RCATPartInside : public CK7RCATPart {
public:
  CK7RCATPartInside() = default;
  ~CK7RCATPartInside() override;

  CCatiaV5File* m_part = nullptr;
  CCatiaV5File* m_document = nullptr;
  CCatV5Module* m_module = nullptr;
};

class CK7RCATProductInside : public CK7RCATProduct {
public:
  CK7RCATProductInside() = default;
  ~CK7RCATProductInside() override;

  // -11001 for a null or empty name, else the product's own result.
  int AddInstanceSpecAttribute(int componentId, const MerolinExtension::SPECAttributeType* attribute);

  CCatV5Product* m_product = nullptr;
  CCatiaV5File* m_document = nullptr;
  CCatV5Module* m_module = nullptr;
};

class CK7RCATCgrInside : public CK7RCATCgr {
public:
  CK7RCATCgrInside() = default;
  ~CK7RCATCgrInside() override;

  CCatiaV5File* m_cgr = nullptr;
  CCatiaV5File* m_document = nullptr;
  CCatV5Module* m_module = nullptr;
};
