// Lookup of a part's earlier publications by name and by feature.
#include "part/CatV5Part.h"

CCatV5Part::PublicationIndex& CCatV5Part::IndexedPublications() {
  PublicationIndex& index = m_publicationIndex;
  if (index.indexed > m_publications.size()) index = PublicationIndex{};
  for (; index.indexed < m_publications.size(); ++index.indexed) {
    const PublicationRecord& record = m_publications[index.indexed];
    index.byName.try_emplace(record.name, index.indexed);
    index.byFeature.try_emplace(record.objectId, index.indexed);
    if (record.kind == 1) index.byWholeFeature.try_emplace(record.objectId, index.indexed);
  }
  return index;
}

bool CCatV5Part::HasPublicationName(const std::string& name) { return IndexedPublications().byName.count(name) != 0; }

CCatV5Part::PublicationClash CCatV5Part::FindPublicationClash(const std::string& name, int objectId,
                                                              bool anyKind) {
  const PublicationIndex& index = IndexedPublications();
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  auto place = [](const auto& map, const auto& key) {
    auto it = map.find(key);
    return it == map.end() ? kNone : it->second;
  };
  const std::size_t byName = place(index.byName, name);
  const std::size_t byFeature = place(anyKind ? index.byFeature : index.byWholeFeature, objectId);
  if (byName == kNone && byFeature == kNone) return PublicationClash::None;
  return byName <= byFeature ? PublicationClash::Name : PublicationClash::Feature;
}
