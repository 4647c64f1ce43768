// Forward declarations of the exported data classes and handles that the module
// interface takes by pointer or reference.
#pragma once

struct K7RColor;
struct K7RTransform;
class K7RBoundingSphere;
class K7RFileProperties;
class K7RBodyProp;
class K7RMaterial;
class K7RProductNamedView;
class K7RPartNamedView;
class K7RSectionPlane;
class K7RScene;
class K7RCapture;
class K7RPartOpt;
class K7RProdOpt;
class K7RCgrOpt;
class K7RParameterSet;
class K7RDrwDatumTarget;
class K7RDrwDatumElement;
class K7RDrwRoughness;
class K7RDrwGeometricalTolerance;
class K7RDrwFlagNote;
class K7RDrwText;
class CK7RCATPart;
class CK7RCATProduct;
class CK7RCATCgr;
class CK7REntity;
