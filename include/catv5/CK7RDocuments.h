// Document handles of the handle style: each acts on its own document.
#pragma once

#include "catv5/Export.h"

class CATV5_API CK7RCATPart {
public:
  CK7RCATPart();
  CK7RCATPart(const CK7RCATPart&);
  virtual ~CK7RCATPart();
};

class CATV5_API CK7RCATProduct {
public:
  CK7RCATProduct();
  CK7RCATProduct(const CK7RCATProduct&);
  virtual ~CK7RCATProduct();
};

class CATV5_API CK7RCATCgr {
public:
  CK7RCATCgr();
  CK7RCATCgr(const CK7RCATCgr&);
  virtual ~CK7RCATCgr();
};

// Root of the exported entity classes.
class CATV5_API CK7REntity {
public:
  CK7REntity();
  CK7REntity(const CK7REntity&);
  virtual ~CK7REntity();
};
