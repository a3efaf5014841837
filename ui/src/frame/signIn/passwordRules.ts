/** The service's one password rule for new passwords (sign-up and reset) asks for at least this many characters. */
export const MIN_PASSWORD_CHARS = 8

export const NEW_PASSWORD_PLACEHOLDER = `At least ${MIN_PASSWORD_CHARS} characters`
