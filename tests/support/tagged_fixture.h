#pragma once
// Reads the fixture files the scripts/make_*_fixtures.py scripts write: one record a line,
// led by a tag; a "case" line opens a new case and the lines after it fill it in.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/types.h"

namespace talpore::testing {

// readHead(in, c) reads the rest of a "case" line; readField(tag, in, c) any other line.
// Blank lines, '#' comments and lines before the first case are passed over.
template <class Case, class ReadHead, class ReadField>
std::vector<Case> ReadTaggedCases(const std::string& path, ReadHead readHead,
                                  ReadField readField) {
  std::ifstream file(path);
  std::vector<Case> cases;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "case") {
      cases.emplace_back();
      readHead(in, cases.back());
    } else if (!cases.empty() && !tag.empty() && tag[0] != '#') {
      readField(tag, in, cases.back());
    }
  }
  return cases;
}

inline void ReadPolynomial(std::istream& in, int& degree, CoeffArray& c) {
  in >> degree;
  for (int i = 0; i <= degree; ++i) in >> c[i];
}

}  // namespace talpore::testing
