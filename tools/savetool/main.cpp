// savetool: prints a save-format file as JSON and builds one from JSON.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "SaveJson.h"

namespace {

int Usage() {
  std::cerr << "usage: savetool [--key KEY] decode FILE\n"
               "       savetool [--key KEY] encode record|ing|local IN.json OUT\n";
  return 2;
}

}  // namespace

// Exit status is 0 on success, 1 when an exception is caught and 2 when the arguments match no
// command.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 2 && args[0] == "--key") {
      SaveCodec::SetKey(args[1]);
      // Dropping the pair puts the command at args[0], so the size checks below hold with or
      // without a key: five arguments starting with --key become three.
      args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 2 && args[0] == "decode") {
      // The replace handler prints invalid UTF-8 as U+FFFD where dump would otherwise throw, so
      // such text doesn't survive a decode and encode round trip.
      std::cout << SaveJson::DecodeAny(SaveCodec::ReadFirstLine(args[1])).dump(2, ' ', false,
                                                                                  SaveJson::Json::error_handler_t::replace)
                << "\n";
      return 0;
    }
    if (args.size() == 4 && args[0] == "encode") {
      std::ifstream in(args[2]);
      if (!in) throw std::runtime_error("cannot open " + args[2]);
      SaveJson::Json j = SaveJson::Json::parse(in);
      // A JSON array or plain value makes this assignment throw, while null turns into an object.
      if (!j.contains("kind")) j["kind"] = args[1];
      if (j["kind"] != args[1]) throw std::runtime_error("the JSON holds a " + j["kind"].dump() + " file, not " + args[1]);
      // Encoding finishes before the write is called, so an encoding exception leaves OUT
      // untouched.
      SaveCodec::WriteFileAtomic(args[3], SaveJson::EncodeAny(j) + "\n");
      return 0;
    }
    return Usage();
  } catch (const std::exception& e) {
    std::cerr << "savetool: " << e.what() << "\n";
    return 1;
  }
}
