// Writers of named views: CProductNamedView for a product (its named-view
// list) and CNamedView for a part (its camera list). Each is made for one call,
// copies and cleans the view, writes the list's catalog object before the
// first view and the view's camera object.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catv5/K7RViews.h"
#include "product/Cameras.h"

class CCatV5Product;
class CCatV5Part;

// The link kind under which a part's first named view enters its two link records.
inline constexpr int kCameraLinkKind = 5;

class CProductNamedView {
public:
  explicit CProductNamedView(CCatV5Product& product);
  virtual ~CProductNamedView();
  CProductNamedView(const CProductNamedView&) = delete;
  CProductNamedView& operator=(const CProductNamedView&) = delete;

  // Writes the view (checked by the caller): 0, or -1 when its name can no
  // longer be numbered in the list (nothing written). Journals the call.
  int CreateNamedView(const K7RProductNamedView* view);
  int WriteCatalog();
  // The camera's object number, or -1.
  int WriteCamera();

private:
  struct Record {
    std::optional<std::string> name;
    catv5::product::CameraDisplay display;
    catv5::product::CameraValues camera;
  };
  std::unique_ptr<Record> m_record;
  CCatV5Product& m_product;
};

class CNamedView {
public:
  explicit CNamedView(CCatV5Part& part);
  virtual ~CNamedView();
  CNamedView(const CNamedView&) = delete;
  CNamedView& operator=(const CNamedView&) = delete;

  // Writes the view (checked by the caller): the camera's object number in the
  // part's camera list, or -1 when its name can no longer be numbered.
  int CreateNamedView(const K7RPartNamedView* view);
  int WriteCatalog();
  int WriteCamera();

private:
  struct Record {
    std::optional<std::string> name;
    catv5::product::CameraValues camera;
  };
  std::unique_ptr<Record> m_record;
  CCatV5Part& m_part;
};
