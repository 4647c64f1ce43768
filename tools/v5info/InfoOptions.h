// The process-wide read options an option of v5info sets for its opens, put
// back as they were when it ends, so that its entry can run inside a host
// process (the tests run it so) without changing what later opens read.
#pragma once

#include "catv5/reader/CC5ReadOptions.h"

namespace catv5::tools {

class InfoKeptReadOptions {
public:
  InfoKeptReadOptions()
      : m_annotations(CC5GetReadAnnotations()),
        m_graphicProperties(CC5GetReadGraphicProperties()),
        m_geometry(CC5GetReadGeometry()),
        m_specifications(CC5GetReadSpecifications()) {}
  ~InfoKeptReadOptions() {
    CC5SetReadAnnotations(m_annotations);
    CC5SetReadGraphicProperties(m_graphicProperties);
    if (m_geometry != 0) CC5EnableReadGeometry(); else CC5DisableReadGeometry();
    if (m_specifications != 0) CC5EnableReadSpecifications(); else CC5DisableReadSpecifications();
  }
  InfoKeptReadOptions(const InfoKeptReadOptions&) = delete;
  InfoKeptReadOptions& operator=(const InfoKeptReadOptions&) = delete;

private:
  int m_annotations, m_graphicProperties, m_geometry, m_specifications;
};

}  // namespace catv5::tools
