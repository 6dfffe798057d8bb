// Writing ZO picture files (placeholder until the writer lands).
#pragma once
