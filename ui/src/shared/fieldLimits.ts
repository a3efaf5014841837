// The longest texts the service accepts, so that a field stops at the limit
// while the user types instead of the save failing afterwards. Keep in step
// with the service's readers (server/src/http/json_fields.hpp and the modules).
export const FIELD_LIMITS = {
  name: 200,
  email: 254,
  phone: 50,
  employmentType: 50,
  address: 500,
  notes: 5000,
  skillName: 100,
  password: 1024,
} as const
