// Deep copies of a host's material, which the writer keeps after the call.
#pragma once

#include <memory>

class K7RAnalysis;
class K7RMaterial;

// A new analysis material of the same kind (0 to 5) with every value copied;
// null for no analysis or an unknown kind.
K7RAnalysis* CopyAnalysis(const K7RAnalysis* source);

// A new material with the same inheritance mode, rendering and name, and a copy
// of the analysis part when it is one of the six kinds. With blankControls the
// name's tab, line feed, bell, backspace, form feed, carriage return and
// vertical tab become blanks.
std::unique_ptr<K7RMaterial> CopyMaterial(const K7RMaterial& source, bool blankControls);

// While it lives, a material without an analysis part carries a zero isotropic
// one; the material is left as it was given when the scope ends.
class AnalysisStandIn {
public:
  explicit AnalysisStandIn(K7RMaterial* material);
  ~AnalysisStandIn();
  AnalysisStandIn(const AnalysisStandIn&) = delete;
  AnalysisStandIn& operator=(const AnalysisStandIn&) = delete;

private:
  K7RMaterial* material_ = nullptr;
};
